/*
 * Paints one colour over the image pixels a mask selects, page by page. The entry function checks
 * the sizes, then counts the pages with set bits to choose between handing the pages to
 * ForEachPage and a plain loop. Either way a page is painted by its stored form: skipped, filled
 * whole, run by run or word by word.
 */
#include "raster/MaskedPaint.h"

#include "raster/ColourPattern.h"
#include "base/PageWork.h"
#include "base/TwoHalves.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kWordPixels = c_PixelMask::kWordPixels;

void PaintWord(unsigned char* pixel, std::uint16_t bits, std::size_t count, const c_ColourPattern& pattern)
{
    // The count test matters at the image's end, where a block of 16 pixels would run past the
    // last one.
    if (bits == 0xFFFF && count == kWordPixels)
    {
        pattern.PaintRun(pixel, kWordPixels);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        if ((bits >> i) & 1u)
            std::memcpy(pixel + i * kRgbChannels, pattern.bytes, kRgbChannels);
}

void PaintPage(unsigned char* first, std::size_t pixels, const c_PixelMask& mask, std::size_t page,
               const c_ColourPattern& pattern)
{
    switch (mask.PageState(page))
    {
    case c_PixelMask::c_PageState::Clear:
        return;
    case c_PixelMask::c_PageState::Full:
        pattern.PaintRun(first, pixels);
        return;
    case c_PixelMask::c_PageState::Runs:
        // Runs count from the page's start, as first does, so no image offset is added.
        for (const c_PixelMask::c_Run& run : mask.PageRuns(page))
            pattern.PaintRun(first + std::size_t(run.first) * kRgbChannels, run.length);
        return;
    case c_PixelMask::c_PageState::Bits:
        break;
    }
    const std::uint16_t* words = mask.PageBits(page);
    // The last word may be partial: with 20 pixels, word 1 gets a count of 4.
    for (std::size_t word = 0; word * kWordPixels < pixels; ++word)
        if (words[word] != 0)
            PaintWord(first + word * kWordPixels * kRgbChannels, words[word],
                      std::min(kWordPixels, pixels - word * kWordPixels), pattern);
}
}

void PaintMaskedPixels(wxImage& image, const c_PixelMask& mask, const unsigned char* rgb)
{
    // The mask knows only a pixel total, so its row width must already be the image's.
    if (!image.IsOk() || std::size_t(image.GetWidth()) * image.GetHeight() != mask.Pixels())
        return;
    const c_ColourPattern pattern(rgb);
    unsigned char* data = image.GetData();
    const auto paintPage = [&](std::size_t page, std::size_t begin, std::size_t end) {
        PaintPage(data + begin * kRgbChannels, end - begin, mask, page, pattern);
    };
    // A small region's few pages are not worth a second thread.
    std::size_t setPages = 0;
    // A page with any set bit counts as a whole page, however few pixels it paints.
    for (std::size_t page = 0; page < mask.PageCount(); ++page)
        setPages += mask.PageState(page) != c_PixelMask::c_PageState::Clear;
    if (setPages * c_PixelMask::kPagePixels >= kSplitThresholdPixels)
    {
        ForEachPage(mask.Pixels(), paintPage, {});
        return;
    }
    for (std::size_t page = 0; page < mask.PageCount(); ++page)
        if (mask.PageState(page) != c_PixelMask::c_PageState::Clear)
            paintPage(page, page * c_PixelMask::kPagePixels,
                      std::min(mask.Pixels(), (page + 1) * c_PixelMask::kPagePixels));
}
