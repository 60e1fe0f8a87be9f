/*
 * Converts between wxString and narrow text by trying the locale's encoding first and falling back
 * when it fails, which shows as an empty result. Text falls back to UTF-8 and Latin-1; file names
 * fall back to a UTF-8 conversion that keeps undecodable bytes, so that they can be written back
 * unchanged.
 */
#include "common/NarrowText.h"

wxString DecodeNarrowText(const std::string& bytes)
{
    const char* text = bytes.c_str();
    if (*text == '\0')
        return wxString();
    // A failed conversion yields an empty string.
    wxString decoded(text, wxConvLibc);
    if (decoded.empty())
        decoded = wxString(text, wxConvUTF8);
    // Latin-1 has a character for each byte value, so this last attempt cannot fail on the bytes.
    if (decoded.empty())
        decoded = wxString(text, wxConvISO8859_1);
    return decoded;
}

std::string EncodeNarrowText(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxCharBuffer local = text.mb_str(wxConvLibc);
    // The text is not empty here, so an empty result means the locale cannot represent it.
    if (local.length() != 0)
        return std::string(local.data(), local.length());
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

namespace
{
const wxMBConvUTF8& ByteKeepingUtf8()
{
    static const wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

// ByteKeepingUtf8 gives a byte that is not UTF-8 the code point
// U+100000 + byte.
constexpr wxUint32 kFirstKeptByte = 0x100000;
constexpr wxUint32 kEndOfKeptBytes = kFirstKeptByte + 0x100;

// Finds whether a name came from the byte keeping fallback: byte 0xE9 was decoded as U+1000E9,
// which lies in the range, and must be encoded by the same conversion to become 0xE9 again.
bool HasKeptBytes(const wxString& name)
{
    for (const wxUniChar character : name)
    {
        if (character.GetValue() >= kFirstKeptByte && character.GetValue() < kEndOfKeptBytes)
            return true;
    }
    return false;
}
}

wxString DecodeFileName(const std::string& bytes)
{
    const char* text = bytes.c_str();
    if (*text == '\0')
        return wxString();
    const wxString decoded(text, wxConvLibc);
    if (!decoded.empty())
        return decoded;
    return wxString(text, ByteKeepingUtf8());
}

std::string EncodeFileName(const wxString& name)
{
    // Other names take the locale's way, the one they were decoded by.
    if (!HasKeptBytes(name))
        return EncodeNarrowText(name);
    const wxCharBuffer bytes = name.mb_str(ByteKeepingUtf8());
    return std::string(bytes.data(), bytes.length());
}

std::string NativePath(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.fn_str();
    // The buffer may hold no data when the conversion fails, and a std::string must not be built
    // from null.
    return bytes.data() != nullptr ? std::string(bytes.data(), bytes.length()) : std::string();
}
