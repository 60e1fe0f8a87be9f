#include "raster/ReplaceColour.h"

#include "raster/ColourPattern.h"
#include "base/PageWork.h"
#include "raster/PixelMatcher.h"

#include <cstring>

namespace
{
// Replaces the matching pixels of up to 16 pixels one by one; returns which
// matched.
std::uint16_t ReplaceOneByOne(unsigned char* begin, unsigned char* end, const c_PixelMatcher& from,
                              const unsigned char* to)
{
    std::uint16_t matched = 0;
    int bit = 0;
    for (unsigned char* pixel = begin; pixel < end; pixel += kRgbChannels, ++bit)
        if (from.Matches(pixel))
        {
            std::memcpy(pixel, to, kRgbChannels);
            matched = static_cast<std::uint16_t>(matched | (1u << bit));
        }
    return matched;
}

// Replaces within one page; words, when given, take the bits of the
// replaced pixels. Only the rare block that matches in part is handled pixel
// by pixel.
void ReplaceRange(unsigned char* begin, unsigned char* end, const c_PixelMatcher& from, const unsigned char* to,
                  std::uint16_t* words)
{
    constexpr std::ptrdiff_t kBlockBytes = c_ColourPattern::kBytes;
    const c_ColourPattern toPattern(to);
    unsigned char* block = begin;
    for (; end - block >= kBlockBytes; block += kBlockBytes)
    {
        const std::uint64_t matching = from.MatchBlock(block);
        std::uint16_t replaced = 0;
        if (matching == c_PixelMatcher::kAll)
        {
            std::memcpy(block, toPattern.bytes, kBlockBytes);
            replaced = 0xFFFF;
        }
        else if (matching != 0)
        {
            replaced = ReplaceOneByOne(block, block + kBlockBytes, from, to);
        }
        if (words != nullptr)
            *words++ = replaced;
    }
    if (block < end)
    {
        const std::uint16_t replaced = ReplaceOneByOne(block, end, from, to);
        if (words != nullptr)
            *words = replaced;
    }
}
}

// Each page is a piece that one thread works alone, so its mask page has a
// single writer; a 16K map makes 256 pages, each well under a millisecond.
// The page's bits are gathered first and then stored in their smallest form.
void ReplaceColour(wxImage& image, const unsigned char* from, const unsigned char* to,
                   const ProgressCallback& progress, c_PixelMask* replaced)
{
    const std::size_t pixels = image.IsOk() ? std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()) : 0;
    if (replaced != nullptr)
        *replaced = c_PixelMask(pixels);
    if (pixels == 0 || std::memcmp(from, to, kRgbChannels) == 0)
        return;
    unsigned char* data = image.GetData();
    const c_PixelMatcher matcher(from);
    const std::size_t pages = WorkPageCount(pixels);
    c_PercentProgress percent(progress, pages);
    ForEachPage(
        pixels,
        [&](std::size_t page, std::size_t begin, std::size_t end) {
            unsigned char* pageBegin = data + begin * kRgbChannels;
            unsigned char* pageEnd = data + end * kRgbChannels;
            if (replaced == nullptr)
            {
                ReplaceRange(pageBegin, pageEnd, matcher, to, nullptr);
                return;
            }
            thread_local std::vector<std::uint16_t> words(c_PixelMask::kPageWords);
            ReplaceRange(pageBegin, pageEnd, matcher, to, words.data());
            replaced->SetPage(page, words.data());
        },
        [&](std::size_t finished) { percent.Report(finished); });
    percent.Report(pages);
}
