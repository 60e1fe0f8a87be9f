#include "raster/MaskedPaint.h"

#include "raster/PageWork.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kWordPixels = c_PixelMask::kWordPixels;
constexpr std::size_t kSplitThresholdPixels = std::size_t(1) << 22;

void PaintRun(unsigned char* pixel, std::size_t count, const unsigned char* pattern)
{
    const std::size_t patternPixels = kWordPixels;
    while (count >= patternPixels)
    {
        std::memcpy(pixel, pattern, patternPixels * kRgbChannels);
        pixel += patternPixels * kRgbChannels;
        count -= patternPixels;
    }
    std::memcpy(pixel, pattern, count * kRgbChannels);
}

void PaintWord(unsigned char* pixel, std::uint16_t bits, std::size_t count, const unsigned char* pattern)
{
    if (bits == 0xFFFF && count == kWordPixels)
    {
        std::memcpy(pixel, pattern, kWordPixels * kRgbChannels);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if ((bits >> i) & 1u)
            std::memcpy(pixel + i * kRgbChannels, pattern, kRgbChannels);
}
}

void PaintMaskedPixels(wxImage& image, const c_PixelMask& mask, const unsigned char* rgb)
{
    if (!image.IsOk() || std::size_t(image.GetWidth()) * image.GetHeight() != mask.Pixels())
        return;
    unsigned char pattern[kWordPixels * kRgbChannels];
    for (std::size_t i = 0; i < kWordPixels; ++i)
        std::memcpy(pattern + i * kRgbChannels, rgb, kRgbChannels);
    unsigned char* data = image.GetData();
    ForEachPage(
        mask.PageCount(), mask.Pixels() >= kSplitThresholdPixels,
        [&](std::size_t page) {
            unsigned char* first = data + page * c_PixelMask::kPagePixels * kRgbChannels;
            const std::size_t pixels = mask.PagePixels(page);
            switch (mask.PageState(page))
            {
            case c_PixelMask::c_PageState::Clear:
                return;
            case c_PixelMask::c_PageState::Full:
                PaintRun(first, pixels, pattern);
                return;
            case c_PixelMask::c_PageState::Runs:
                for (const c_PixelMask::c_Run& run : mask.PageRuns(page))
                    PaintRun(first + std::size_t(run.first) * kRgbChannels, run.length, pattern);
                return;
            case c_PixelMask::c_PageState::Bits:
                break;
            }
            const std::uint16_t* words = mask.PageBits(page);
            for (std::size_t word = 0; word * kWordPixels < pixels; ++word)
                if (words[word] != 0)
                    PaintWord(first + word * kWordPixels * kRgbChannels, words[word],
                              std::min(kWordPixels, pixels - word * kWordPixels), pattern);
        },
        {});
}
