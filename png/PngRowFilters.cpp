#include "png/PngRowFilters.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Every loop below reads a byte of the filtered row before it writes the
// byte of the result at the same index, and the result never lies after the
// filtered row, so a write can only land on bytes already read: that is
// what lets the rows be closed up in the buffer they were inflated into.

namespace
{
void UndoNone(const unsigned char* filtered, unsigned char* out, std::size_t rowBytes)
{
    std::memmove(out, filtered, rowBytes);
}

// ---- one byte at a time, for any pixel size and for the first row -------

void UndoSubBytes(const unsigned char* filtered, unsigned char* out, std::size_t rowBytes, std::size_t bpp)
{
    std::size_t i = 0;
    for (; i < bpp && i < rowBytes; ++i)
        out[i] = filtered[i];
    for (; i < rowBytes; ++i)
        out[i] = static_cast<unsigned char>(filtered[i] + out[i - bpp]);
}

void UndoUpBytes(const unsigned char* filtered, const unsigned char* above, unsigned char* out,
                 std::size_t from, std::size_t rowBytes)
{
    for (std::size_t i = from; i < rowBytes; ++i)
        out[i] = static_cast<unsigned char>(filtered[i] + above[i]);
}

// above null: the row above counts as zeros.
void UndoAverageBytes(const unsigned char* filtered, const unsigned char* above, unsigned char* out,
                      std::size_t rowBytes, std::size_t bpp)
{
    for (std::size_t i = 0; i < rowBytes; ++i)
    {
        const unsigned left = i >= bpp ? out[i - bpp] : 0;
        const unsigned up = above != nullptr ? above[i] : 0;
        out[i] = static_cast<unsigned char>(filtered[i] + ((left + up) >> 1));
    }
}

unsigned char PaethPredictor(int left, int up, int upLeft)
{
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

void UndoPaethBytes(const unsigned char* filtered, const unsigned char* above, unsigned char* out,
                    std::size_t rowBytes, std::size_t bpp)
{
    for (std::size_t i = 0; i < rowBytes; ++i)
    {
        const int left = i >= bpp ? out[i - bpp] : 0;
        const int upLeft = i >= bpp ? above[i - bpp] : 0;
        out[i] = static_cast<unsigned char>(filtered[i] + PaethPredictor(left, above[i], upLeft));
    }
}

#if defined(__SSE2__)
// ---- SSE2: Up sixteen bytes at a time, the others a pixel at a time -----
// Sub, Average and Paeth depend on the pixel just undone, so a row is a
// chain of pixels; each link is kept to a few register operations.

void UndoUp(const unsigned char* filtered, const unsigned char* above, unsigned char* out, std::size_t rowBytes)
{
    std::size_t i = 0;
    for (; i + 16 <= rowBytes; i += 16)
    {
        const __m128i sum = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(filtered + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
    }
    UndoUpBytes(filtered, above, out, i, rowBytes);
}

// One pixel of Bpp bytes in the low bytes of a register, the rest zero.
// Three bytes are put together in a register: gathered in memory, they
// would be read back before the write has settled, which stalls.
template <int Bpp>
__m128i LoadPixel(const unsigned char* bytes);

template <>
__m128i LoadPixel<3>(const unsigned char* bytes)
{
    std::uint16_t low = 0;
    std::memcpy(&low, bytes, 2);
    return _mm_cvtsi32_si128(static_cast<std::int32_t>(low | (std::uint32_t(bytes[2]) << 16)));
}

template <>
__m128i LoadPixel<4>(const unsigned char* bytes)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return _mm_cvtsi32_si128(value);
}

template <int Bpp>
void StorePixel(unsigned char* bytes, __m128i pixel);

template <>
void StorePixel<3>(unsigned char* bytes, __m128i pixel)
{
    const auto value = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
    const auto low = static_cast<std::uint16_t>(value);
    std::memcpy(bytes, &low, 2);
    bytes[2] = static_cast<unsigned char>(value >> 16);
}

template <>
void StorePixel<4>(unsigned char* bytes, __m128i pixel)
{
    const std::int32_t value = _mm_cvtsi128_si32(pixel);
    std::memcpy(bytes, &value, 4);
}

template <int Bpp>
void UndoSub(const unsigned char* filtered, unsigned char* out, std::size_t rowBytes)
{
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < rowBytes; i += Bpp)
    {
        left = _mm_add_epi8(left, LoadPixel<Bpp>(filtered + i));
        StorePixel<Bpp>(out + i, left);
    }
}

template <int Bpp>
void UndoAverage(const unsigned char* filtered, const unsigned char* above, unsigned char* out,
                 std::size_t rowBytes)
{
    const __m128i one = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (std::size_t i = 0; i < rowBytes; i += Bpp)
    {
        const __m128i up = LoadPixel<Bpp>(above + i);
        // _mm_avg_epu8 rounds up; PNG's average rounds down.
        const __m128i average = _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
        left = _mm_add_epi8(average, LoadPixel<Bpp>(filtered + i));
        StorePixel<Bpp>(out + i, left);
    }
}

__m128i Absolute16(__m128i value)
{
    return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value));
}

__m128i Choose(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// In 16-bit lanes: p = left + up - upLeft, and the predictor is whichever of
// the three is nearest to p, ties going to left, then up.
template <int Bpp>
void UndoPaeth(const unsigned char* filtered, const unsigned char* above, unsigned char* out,
               std::size_t rowBytes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi16(0xff);
    __m128i left = zero;
    __m128i upLeft = zero;
    for (std::size_t i = 0; i < rowBytes; i += Bpp)
    {
        const __m128i up = _mm_unpacklo_epi8(LoadPixel<Bpp>(above + i), zero);
        const __m128i value = _mm_unpacklo_epi8(LoadPixel<Bpp>(filtered + i), zero);
        const __m128i upMinusUpLeft = _mm_sub_epi16(up, upLeft);
        const __m128i leftMinusUpLeft = _mm_sub_epi16(left, upLeft);
        const __m128i toLeft = Absolute16(upMinusUpLeft);
        const __m128i toUp = Absolute16(leftMinusUpLeft);
        const __m128i toUpLeft = Absolute16(_mm_add_epi16(upMinusUpLeft, leftMinusUpLeft));
        const __m128i nearest = _mm_min_epi16(toUpLeft, _mm_min_epi16(toLeft, toUp));
        const __m128i predictor = Choose(_mm_cmpeq_epi16(toLeft, nearest), left,
                                         Choose(_mm_cmpeq_epi16(toUp, nearest), up, upLeft));
        left = _mm_and_si128(_mm_add_epi16(predictor, value), lowByte);
        upLeft = up;
        StorePixel<Bpp>(out + i, _mm_packus_epi16(left, left));
    }
}

template <int Bpp>
void UndoFilter(c_PngFilter filter, const unsigned char* filtered, const unsigned char* above, unsigned char* out,
                std::size_t rowBytes)
{
    switch (filter)
    {
    case c_PngFilter::Sub:
        UndoSub<Bpp>(filtered, out, rowBytes);
        break;
    case c_PngFilter::Up:
        UndoUp(filtered, above, out, rowBytes);
        break;
    case c_PngFilter::Average:
        UndoAverage<Bpp>(filtered, above, out, rowBytes);
        break;
    case c_PngFilter::Paeth:
        UndoPaeth<Bpp>(filtered, above, out, rowBytes);
        break;
    case c_PngFilter::Unfiltered:
        UndoNone(filtered, out, rowBytes);
        break;
    }
}
#endif

void UndoFilterBytes(c_PngFilter filter, const unsigned char* filtered, const unsigned char* above,
                     unsigned char* out, std::size_t rowBytes, std::size_t bpp)
{
    switch (filter)
    {
    case c_PngFilter::Sub:
        UndoSubBytes(filtered, out, rowBytes, bpp);
        break;
    case c_PngFilter::Up:
        UndoUpBytes(filtered, above, out, 0, rowBytes);
        break;
    case c_PngFilter::Average:
        UndoAverageBytes(filtered, above, out, rowBytes, bpp);
        break;
    case c_PngFilter::Paeth:
        UndoPaethBytes(filtered, above, out, rowBytes, bpp);
        break;
    case c_PngFilter::Unfiltered:
        UndoNone(filtered, out, rowBytes);
        break;
    }
}
}

bool UnfilterPngRow(unsigned char filterType, const unsigned char* filtered, const unsigned char* above,
                    unsigned char* out, std::size_t rowBytes, int bytesPerPixel)
{
    if (filterType > static_cast<unsigned char>(c_PngFilter::Paeth) || bytesPerPixel < 1 || bytesPerPixel > 8)
        return false;
    auto filter = static_cast<c_PngFilter>(filterType);
    if (above == nullptr)
    {
        // Against a row of zeros Up changes nothing and Paeth always
        // predicts the left neighbour.
        if (filter == c_PngFilter::Up)
            filter = c_PngFilter::Unfiltered;
        else if (filter == c_PngFilter::Paeth)
            filter = c_PngFilter::Sub;
        else if (filter == c_PngFilter::Average)
        {
            UndoAverageBytes(filtered, nullptr, out, rowBytes, bytesPerPixel);
            return true;
        }
    }
#if defined(__SSE2__)
    // Whole pixels only: a row of these sizes always is.
    if (bytesPerPixel == 3 && rowBytes % 3 == 0)
    {
        UndoFilter<3>(filter, filtered, above, out, rowBytes);
        return true;
    }
    if (bytesPerPixel == 4 && rowBytes % 4 == 0)
    {
        UndoFilter<4>(filter, filtered, above, out, rowBytes);
        return true;
    }
#endif
    UndoFilterBytes(filter, filtered, above, out, rowBytes, bytesPerPixel);
    return true;
}
