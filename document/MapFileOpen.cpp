/*
 * Checks a file in stages, the pixel decoding last, filling one result and returning at the first
 * refusal.
 */
#include "document/MapFileOpen.h"

#include "common/RegularFile.h"
#include "common/MapSizes.h"
#include "png/PngCodec.h"

c_OpenedMap OpenMapFile(const std::string& path, const MapSizeKnown& sizeKnown)
{
    c_OpenedMap opened;
    opened.error = WhyNotARegularFile(path);
    if (!opened.error.empty())
    {
        opened.refusal = c_MapRefusal::Unreadable;
        return opened;
    }
    ReadPngSize(path, opened.width, opened.height);
    ProgressCallback progress;
    // Runs before the size check, so the callback also hears sizes about to be refused.
    if (sizeKnown)
        progress = sizeKnown(opened.width, opened.height);
    if (!IsStandardMapSize(opened.width, opened.height))
    {
        // The error text is still empty here; only width and height explain this refusal.
        opened.refusal = c_MapRefusal::WrongSize;
        return opened;
    }
    if (!DecodePngOfSize(path, opened.width, opened.height, opened.image, opened.error, progress))
        opened.refusal = c_MapRefusal::Damaged;
    return opened;
}
