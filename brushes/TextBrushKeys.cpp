/*
 * Turns one key and its value into a change to a brush. Two tables pair each key with a pointer to
 * the member it fills, and [TYPE] is handled apart because its member is signed. Keys must match
 * exactly, brackets and capitals included.
 */
#include "brushes/TextBrushKeys.h"

#include "common/NarrowText.h"
#include "common/DecimalNumber.h"

#include <cstdint>

namespace
{
struct c_TextKey
{
    const char* key;
    wxString c_PaintBrush::*field;
    // File names and ordinary text have separate decoders, so each row names its own.
    wxString (*decode)(const std::string& bytes);
};

struct c_SizeKey
{
    const char* key;
    std::uint32_t c_PaintBrush::*field;
};

const c_TextKey kTextKeys[] = {
    {"[DESCRIPTION]", &c_PaintBrush::description, DecodeNarrowText},
    {"[DATA_FILENAME]", &c_PaintBrush::dataFileName, DecodeFileName},
    {"[RESERVED]", &c_PaintBrush::reserved, DecodeNarrowText},
};

const c_SizeKey kSizeKeys[] = {
    {"[IMAGESIZE_X]", &c_PaintBrush::imageSizeX},
    {"[IMAGESIZE_Y]", &c_PaintBrush::imageSizeY},
    {"[HOTSPOT_X]", &c_PaintBrush::hotspotX},
    {"[HOTSPOT_Y]", &c_PaintBrush::hotspotY},
};

constexpr const char* kTypeKey = "[TYPE]";
}

c_KeyResult ApplyTextBrushKey(c_PaintBrush& brush, const std::string& key, const std::string& value)
{
    for (const c_TextKey& textKey : kTextKeys)
    {
        if (key == textKey.key)
        {
            brush.*textKey.field = textKey.decode(value);
            return c_KeyResult::Applied;
        }
    }
    const bool isType = key == kTypeKey;
    std::uint32_t c_PaintBrush::*sizeField = nullptr;
    for (const c_SizeKey& sizeKey : kSizeKeys)
    {
        if (key == sizeKey.key)
            sizeField = sizeKey.field;
    }
    // The key is settled before the value is parsed, so an unknown key is reported as such even
    // when its value is no number either.
    if (!isType && sizeField == nullptr)
        return c_KeyResult::UnknownKey;
    const auto number = ParseDecimalInt32(value);
    if (!number)
        return c_KeyResult::BadNumber;
    if (isType)
        brush.type = *number;
    else
        brush.*sizeField = static_cast<std::uint32_t>(*number); // a negative keeps its bit pattern
    return c_KeyResult::Applied;
}
