// The map open path: the size from the PNG header, then the decode when the
// size is a standard map size. Small pictures are decoded too, since the
// decoders are the same code and they are where most of their layouts can
// be reached cheaply (8-bit RGB and RGBA rows go to the whole-file decoder,
// every other kind to libpng); what decodes is saved and read back.
//
// Every chunk's CRC is put right before the input is written: a mutation
// would otherwise almost always end at the first CRC check, and the code
// behind it would never be reached. The CRC checks themselves are simple and
// covered by the unit tests.
//
// Standard sizes are never smaller than 4096 x 4096, and the decoder refuses
// a header that claims more pixel bytes than its file can hold. With
// libFuzzer's default input limit of 4096 bytes, that leaves only 4096 x 4096
// images at 1 or 2 bits a pixel, which decode into a 48 MiB map (64 MiB with
// alpha): run with -malloc_limit_mb=128 so that anything larger is a finding.
#include "fuzz/FuzzSupport.h"
#include "common/MapSizes.h"
#include "png/PngCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr std::uint64_t kLargestSmallPicture = 256 * 256;
constexpr std::size_t kSignatureBytes = 8;

std::uint32_t ReadBigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

void PutBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Walks the chunks (length, type, data, CRC) as far as they are complete.
void PutChunkCrcsRight(std::vector<std::uint8_t>& png)
{
    std::size_t at = kSignatureBytes;
    while (at <= png.size() && png.size() - at >= 12)
    {
        const std::uint64_t length = ReadBigEndian32(&png[at]);
        if (length > png.size() - at - 12)
            return;
        const std::size_t crcAt = at + 8 + static_cast<std::size_t>(length);
        PutBigEndian32(&png[crcAt], static_cast<std::uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(length + 4))));
        at = crcAt + 4;
    }
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.HasAlpha() != b.HasAlpha())
        return false;
    const std::size_t pixels = std::size_t(a.GetWidth()) * a.GetHeight();
    return std::memcmp(a.GetData(), b.GetData(), pixels * 3) == 0
        && (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0);
}

void CheckDecode(std::uint32_t width, std::uint32_t height, bool small)
{
    int lastPercent = -1;
    const ProgressCallback progress = [&lastPercent](int percent) {
        if (percent < lastPercent || percent < 0 || percent > 100)
            std::abort();
        lastPercent = percent;
    };
    wxImage image;
    std::string error;
    if (!DecodePngOfSize("map.png", width, height, image, error, progress))
    {
        if (image.IsOk() || error.empty())
            std::abort();
        return;
    }
    if (!image.IsOk() || std::uint32_t(image.GetWidth()) != width || std::uint32_t(image.GetHeight()) != height)
        std::abort();
    if (!small)
        return;
    wxImage reread;
    if (!EncodePng(image, "saved.png", error) || !DecodePng("saved.png", reread, error) || !SamePixels(image, reread))
        std::abort();
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    std::vector<std::uint8_t> png(data, data + size);
    if (png.size() >= kSignatureBytes)
        PutChunkCrcsRight(png);
    WriteInputFile("map.png", png.data(), png.size());
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!ReadPngSize("map.png", width, height))
    {
        if (width != 0 || height != 0)
            std::abort();
        return 0;
    }
    const bool small = std::uint64_t(width) * height <= kLargestSmallPicture;
    if (IsStandardMapSize(width, height) || small)
        CheckDecode(width, height, small);
    return 0;
}
