#pragma once

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace colour_runs_detail
{
// True when the 17 pixels from pixel on all have one colour: the 48 bytes
// from the first pixel equal the 48 bytes one pixel further on.
inline bool SeventeenAlike(const unsigned char* pixel)
{
#if defined(__SSE2__)
    const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(load(pixel), load(pixel + 3)), _mm_cmpeq_epi8(load(pixel + 16), load(pixel + 19))),
        _mm_cmpeq_epi8(load(pixel + 32), load(pixel + 35)));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    for (int i = 0; i < 48; ++i)
        if (pixel[i] != pixel[i + 3])
            return false;
    return true;
#endif
}
}

// Calls onRun(colour, first, length) for each run of equal pixels among the
// count packed RGB pixels, left to right; first counts pixels from the start.
// Maps are mostly large single-colour regions, so runs are long and are
// skipped sixteen pixels at a time.
template <class OnRun>
void ForEachColourRun(const unsigned char* pixels, std::size_t count, OnRun&& onRun)
{
    using colour_runs_detail::SeventeenAlike;
    std::size_t next = 0;
    while (next < count)
    {
        const std::size_t first = next;
        const std::uint32_t colour = PackedColour(pixels + first * kRgbChannels);
        ++next;
        // Pixels first to next - 1 have the colour; each test looks at the
        // last of them and the sixteen after it.
        while (count - next >= 16 && SeventeenAlike(pixels + (next - 1) * kRgbChannels))
            next += 16;
        // Short of the end, the last seventeen pixels either all join the
        // run or the pixel-by-pixel search below finds where it stops.
        if (next < count && count - next < 16 && count - first >= 17 && SeventeenAlike(pixels + (count - 17) * kRgbChannels))
            next = count;
        while (next < count && PackedColour(pixels + next * kRgbChannels) == colour)
            ++next;
        onRun(colour, first, next - first);
    }
}
