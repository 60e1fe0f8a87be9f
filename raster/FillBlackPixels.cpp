#include "raster/FillBlackPixels.h"

#include "raster/ColourPattern.h"
#include "raster/PageWork.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Fills the black pixels of up to 16 pixels one by one; returns which were
// black.
std::uint16_t FillBlackPixelsOneByOne(unsigned char* begin, unsigned char* end, const unsigned char* colour)
{
    std::uint16_t black = 0;
    int bit = 0;
    for (unsigned char* pixel = begin; pixel < end; pixel += kRgbChannels, ++bit)
        if (IsBlackPixel(pixel))
        {
            std::memcpy(pixel, colour, kRgbChannels);
            black = static_cast<std::uint16_t>(black | (1u << bit));
        }
    return black;
}

constexpr int kBlockBytes = static_cast<int>(c_ColourPattern::kBytes);

#if defined(__SSE2__)
// 16 pixels are 48 bytes, three SSE registers. The zero bytes of those 48
// bytes form a bit mask; a pixel is black when its three bits are all set.
// Maps are mostly large single-colour regions, so nearly every block is
// either free of black or all black, and only the rare mixed block is
// handled pixel by pixel.
constexpr std::uint64_t kFirstBitOfEachPixel = 0x249249249249ull;

std::uint64_t BlackPixelBits(const unsigned char* block)
{
    const __m128i zero = _mm_setzero_si128();
    const auto zeroBytes = [&](int offset) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset));
        return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    };
    const std::uint64_t zeros = zeroBytes(0) | (zeroBytes(16) << 16) | (zeroBytes(32) << 32);
    return zeros & (zeros >> 1) & (zeros >> 2) & kFirstBitOfEachPixel;
}

// Fills one page; words, when given, take the bits of the filled pixels.
void FillBlackPixelRange(unsigned char* begin, unsigned char* end, const unsigned char* colour, std::uint16_t* words)
{
    const c_ColourPattern pattern(colour);
    const __m128i pattern0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.bytes));
    const __m128i pattern1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.bytes + 16));
    const __m128i pattern2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.bytes + 32));

    unsigned char* block = begin;
    for (; end - block >= kBlockBytes; block += kBlockBytes)
    {
        const std::uint64_t black = BlackPixelBits(block);
        std::uint16_t filled = 0;
        if (black == kFirstBitOfEachPixel)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block), pattern0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 16), pattern1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 32), pattern2);
            filled = 0xFFFF;
        }
        else if (black != 0)
        {
            filled = FillBlackPixelsOneByOne(block, block + kBlockBytes, colour);
        }
        if (words != nullptr)
            *words++ = filled;
    }
    if (block < end)
    {
        const std::uint16_t filled = FillBlackPixelsOneByOne(block, end, colour);
        if (words != nullptr)
            *words = filled;
    }
}
#else
void FillBlackPixelRange(unsigned char* begin, unsigned char* end, const unsigned char* colour, std::uint16_t* words)
{
    for (unsigned char* block = begin; block < end; block += kBlockBytes)
    {
        const std::uint16_t filled = FillBlackPixelsOneByOne(block, std::min(block + kBlockBytes, end), colour);
        if (words != nullptr)
            *words++ = filled;
    }
}
#endif
}

// Each page is a piece that one thread fills alone, so its mask page has a
// single writer; a 16K map makes 256 pages, each well under a millisecond.
// The page's bits are gathered first and then stored in their smallest form.
void FillBlackPixels(wxImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     const ProgressCallback& progress, c_PixelMask* filled)
{
    const unsigned char colour[kRgbChannels] = {red, green, blue};
    const std::size_t pixels = image.IsOk() ? std::size_t(image.GetWidth()) * std::size_t(image.GetHeight()) : 0;
    if (filled != nullptr)
        *filled = c_PixelMask(pixels);
    if (pixels == 0 || IsBlackPixel(colour))
        return;
    unsigned char* data = image.GetData();
    const std::size_t pages = WorkPageCount(pixels);
    c_PercentProgress percent(progress, pages);
    ForEachPage(
        pixels,
        [&](std::size_t page, std::size_t begin, std::size_t end) {
            unsigned char* pageBegin = data + begin * kRgbChannels;
            unsigned char* pageEnd = data + end * kRgbChannels;
            if (filled == nullptr)
            {
                FillBlackPixelRange(pageBegin, pageEnd, colour, nullptr);
                return;
            }
            thread_local std::vector<std::uint16_t> words(c_PixelMask::kPageWords);
            FillBlackPixelRange(pageBegin, pageEnd, colour, words.data());
            filled->SetPage(page, words.data());
        },
        [&](std::size_t finished) { percent.Report(finished); });
    percent.Report(pages);
}
