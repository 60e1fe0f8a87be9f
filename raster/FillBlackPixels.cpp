#include "raster/FillBlackPixels.h"

#include "raster/HelperThread.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
void FillBlackPixelsOneByOne(unsigned char* begin, unsigned char* end, const unsigned char* colour)
{
    for (unsigned char* pixel = begin; pixel < end; pixel += kRgbChannels)
        if (IsBlackPixel(pixel))
            std::memcpy(pixel, colour, kRgbChannels);
}

#if defined(__SSE2__)
// 16 pixels are 48 bytes, three SSE registers. The zero bytes of those 48
// bytes form a bit mask; a pixel is black when its three bits are all set.
// Maps are mostly large single-colour regions, so nearly every block is
// either free of black or all black, and only the rare mixed block is
// handled pixel by pixel.
constexpr int kBlockPixels = 16;
constexpr int kBlockBytes = kBlockPixels * kRgbChannels;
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

void FillBlackPixelRange(unsigned char* begin, unsigned char* end, const unsigned char* colour)
{
    unsigned char pattern[kBlockBytes];
    for (int i = 0; i < kBlockPixels; ++i)
        std::memcpy(pattern + i * kRgbChannels, colour, kRgbChannels);
    const __m128i pattern0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i pattern1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i pattern2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 32));

    unsigned char* block = begin;
    for (; end - block >= kBlockBytes; block += kBlockBytes)
    {
        const std::uint64_t black = BlackPixelBits(block);
        if (black == 0)
            continue;
        if (black == kFirstBitOfEachPixel)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block), pattern0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 16), pattern1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 32), pattern2);
        }
        else
        {
            FillBlackPixelsOneByOne(block, block + kBlockBytes, colour);
        }
    }
    FillBlackPixelsOneByOne(block, end, colour);
}
#else
void FillBlackPixelRange(unsigned char* begin, unsigned char* end, const unsigned char* colour)
{
    FillBlackPixelsOneByOne(begin, end, colour);
}
#endif

// Below this a second thread costs more than it saves.
constexpr std::size_t kSplitThresholdPixels = std::size_t(1) << 22;
// The calling thread fills piece by piece so that it can report progress
// between pieces; a 16K map makes about 90 pieces per thread, each well
// under a millisecond. The size keeps the 16-pixel blocks aligned.
constexpr std::size_t kProgressPieceBytes = (std::size_t(1) << 20) * kRgbChannels;

// Fills [begin, end) piece by piece, adding each finished piece's size to
// done and then calling afterPiece.
void FillInPieces(unsigned char* begin, unsigned char* end, const unsigned char* colour,
                  std::atomic<std::size_t>& done, const std::function<void()>& afterPiece)
{
    while (begin < end)
    {
        unsigned char* pieceEnd = begin + std::min<std::size_t>(kProgressPieceBytes, end - begin);
        FillBlackPixelRange(begin, pieceEnd, colour);
        done.fetch_add(pieceEnd - begin, std::memory_order_relaxed);
        begin = pieceEnd;
        afterPiece();
    }
}

}

void FillBlackPixels(wxImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     const ProgressCallback& progress)
{
    const unsigned char colour[kRgbChannels] = {red, green, blue};
    if (!image.IsOk() || IsBlackPixel(colour))
        return;
    const std::size_t pixels = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    unsigned char* begin = image.GetData();
    unsigned char* end = begin + pixels * kRgbChannels;
    // The helper's half counts too: the calling thread reports how far both
    // have come.
    std::atomic<std::size_t> done{0};
    c_PercentProgress percent(progress, end - begin);
    const std::function<void()> report = [&] { percent.Report(done.load(std::memory_order_relaxed)); };
    const std::function<void()> silent = [] {};
    unsigned char* middle = pixels < kSplitThresholdPixels ? end : begin + (pixels / 2) * kRgbChannels;
    c_HelperThread helper;
    if (middle != end && !helper.Start([=, &done, &silent] { FillInPieces(middle, end, colour, done, silent); }))
        middle = end;
    FillInPieces(begin, middle, colour, done, report);
    helper.Join();
    percent.Report(end - begin);
}
