#pragma once

#include "raster/ColourPattern.h"
#include "raster/RgbPixel.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Tells which pixels have one colour, sixteen at a time: maps are mostly
// large single-colour regions, so whole blocks of 16 pixels nearly always
// match all or nothing.
class c_PixelMatcher
{
public:
    // Bit 3 i of a block's bits is set when pixel i matches.
    static constexpr std::uint64_t kAll = 0x249249249249ull;
    static constexpr int kBlockPixels = static_cast<int>(c_ColourPattern::kPixels);

    explicit c_PixelMatcher(const unsigned char* rgb) : m_Pattern(rgb)
    {
#if defined(__SSE2__)
        for (int i = 0; i < 3; ++i)
            m_Parts[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Pattern.bytes + 16 * i));
#endif
    }

    bool Matches(const unsigned char* pixel) const { return std::memcmp(pixel, m_Pattern.bytes, kRgbChannels) == 0; }

    // The 16 pixels from block: the 48 bytes equal to the pattern's form a
    // bit mask, and a pixel matches when its three bits are all set.
    std::uint64_t MatchBlock(const unsigned char* block) const
    {
#if defined(__SSE2__)
        const auto equalBytes = [&](int i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, m_Parts[i])));
        };
        const std::uint64_t equal = equalBytes(0) | (equalBytes(1) << 16) | (equalBytes(2) << 32);
        return equal & (equal >> 1) & (equal >> 2) & kAll;
#else
        std::uint64_t bits = 0;
        for (int i = 0; i < kBlockPixels; ++i)
            if (Matches(block + i * kRgbChannels))
                bits |= std::uint64_t(1) << (3 * i);
        return bits;
#endif
    }

    // The first pixel of a block's bits that is set; bits must not be 0.
    static int FirstOf(std::uint64_t bits) { return __builtin_ctzll(bits) / 3; }

private:
    c_ColourPattern m_Pattern;
#if defined(__SSE2__)
    __m128i m_Parts[3];
#endif
};
