/*
 * Keeps a bit per map pixel and answers block queries a word at a time. Writing and reading both
 * cut a row's stretch at multiples of 64 and let BitsOf pick the bits within each word. SetArea
 * clips to the map before it calls SetRun, which checks no bounds itself.
 */
#include "raster/ChangeMask.h"

#include <algorithm>

namespace
{
// Bits from to to - 1 of a word, 0 <= from < to <= 64.
std::uint64_t BitsOf(std::uint32_t from, std::uint32_t to)
{
    // Shifting a 64-bit value by 64 is undefined, so a full word is a case of its own. BitsOf(3,
    // 6) is 63 & ~7 = 56, bits 3 to 5.
    const std::uint64_t upTo = to == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return upTo & ~((std::uint64_t(1) << from) - 1);
}
}

c_ChangeMask::c_ChangeMask(std::uint32_t width, std::uint32_t height)
    : m_Width(width), m_Height(height), m_RowWords((std::size_t(width) + 63) / 64), m_Words(m_RowWords * height)
{
}

void c_ChangeMask::Clear()
{
    std::fill(m_Words.begin(), m_Words.end(), 0);
}

void c_ChangeMask::SetRun(std::uint32_t y, std::uint32_t start, std::uint32_t end)
{
    std::uint64_t* row = m_Words.data() + std::size_t(y) * m_RowWords;
    while (start < end)
    {
        // A run from 60 to 130 is set as 60-63, 64-127 and 128-129.
        const std::uint32_t wordEnd = std::min(end, (start / 64 + 1) * 64);
        row[start / 64] |= BitsOf(start % 64, wordEnd - start / 64 * 64);
        start = wordEnd;
    }
}

void c_ChangeMask::SetArea(const c_PixelRect& area, const c_PixelMask* only)
{
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min<int>(area.x + area.width, static_cast<int>(m_Width));
    const int bottom = std::min<int>(area.y + area.height, static_cast<int>(m_Height));
    if (left >= right || top >= bottom)
        return;
    if (only == nullptr)
    {
        for (int y = top; y < bottom; ++y)
            SetRun(y, left, right);
        return;
    }
    // The mask counts pixels over the whole map, row after row.
    only->ForEachRun([&](std::size_t first, std::size_t length) {
        // A run may go on over several rows: at width 100, 100 pixels from 250 become row 2,
        // columns 50 to 99, then row 3, columns 0 to 49.
        for (std::size_t at = first; at < first + length;)
        {
            const std::uint32_t y = static_cast<std::uint32_t>(at / m_Width);
            const std::uint32_t x = static_cast<std::uint32_t>(at % m_Width);
            const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::size_t>(m_Width, x + (first + length - at)));
            // A piece wholly beside the area gives start >= end, for which SetRun does nothing.
            if (static_cast<int>(y) >= top && static_cast<int>(y) < bottom)
                SetRun(y, std::max<std::uint32_t>(x, left), std::min<std::uint32_t>(end, right));
            at += end - x;
        }
    });
}

bool c_ChangeMask::AnyInBlock(std::uint32_t x, std::uint32_t y, std::uint32_t side) const
{
    // Without this cut a block at the right edge could read on into the next row's words.
    const std::uint32_t right = std::min(m_Width, x + side);
    const std::uint32_t bottom = std::min(m_Height, y + side);
    for (std::uint32_t row = y; row < bottom; ++row)
    {
        const std::uint64_t* words = m_Words.data() + std::size_t(row) * m_RowWords;
        for (std::uint32_t start = x; start < right;)
        {
            const std::uint32_t wordEnd = std::min(right, (start / 64 + 1) * 64);
            if (words[start / 64] & BitsOf(start % 64, wordEnd - start / 64 * 64))
                return true;
            start = wordEnd;
        }
    }
    return false;
}
