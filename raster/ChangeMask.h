#pragma once

#include "raster/PixelMask.h"
#include "raster/PixelRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One bit per map pixel, set where a comparison found the pixel changed:
// 32 MiB for a 16K map. Rows are whole 64-bit words, so that a block of a
// reduced view is a few reads.
class c_ChangeMask
{
public:
    c_ChangeMask(std::uint32_t width, std::uint32_t height);

    std::uint32_t Width() const { return m_Width; }
    std::uint32_t Height() const { return m_Height; }

    void Clear();
    // Pixels start to end - 1 of row y.
    void SetRun(std::uint32_t y, std::uint32_t start, std::uint32_t end);
    // Every pixel of the rectangle, or of the mask within it when given;
    // clipped to the map.
    void SetArea(const c_PixelRect& area, const c_PixelMask* only = nullptr);

    bool Test(std::uint32_t x, std::uint32_t y) const
    {
        return (m_Words[std::size_t(y) * m_RowWords + x / 64] >> (x % 64)) & 1u;
    }
    // Whether a pixel of the square block of side pixels from (x, y) is
    // set; the block may reach past the map's edges.
    bool AnyInBlock(std::uint32_t x, std::uint32_t y, std::uint32_t side) const;
    std::size_t Bytes() const { return m_Words.size() * sizeof(std::uint64_t); }

private:
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::size_t m_RowWords;
    std::vector<std::uint64_t> m_Words;
};
