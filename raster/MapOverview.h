#pragma once

#include "raster/PixelMask.h"
#include "raster/PixelRect.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

// The whole map scaled down to at most 256 x 256 pixels. Each overview pixel
// stands for a square block of map pixels and has the block's most common
// colour (on a tie, the one met first in row order), so biomes keep their
// proportions and no colour appears that the map does not hold.
class c_MapOverview
{
public:
    static constexpr int kLargestSide = 256;

    // Computes every block of the map.
    void Build(const wxImage& map);
    // The same with blocks of the given side, however large the picture.
    void Build(const wxImage& map, int blockSide);
    // Computes again only the blocks that the changed map rectangle touches
    // and returns the overview pixels whose colour changed, as the smallest
    // rectangle that holds them (empty when none did).
    c_PixelRect Update(const wxImage& map, const c_PixelRect& changed);
    // The same after a change of only the mask's pixels, all to one colour
    // (a fill): only the blocks where some but not all pixels changed are
    // tallied again, on a map with a few black regions a small part of it.
    c_PixelRect Update(const wxImage& map, const c_PixelMask& changed);

    const wxImage& Picture() const { return m_Picture; }
    // Map pixels along each side of one block.
    int BlockSide() const { return m_BlockSide; }
    // The map pixel at the middle of the block shown at an overview pixel,
    // kept within the map.
    wxPoint MapPixelAt(const wxPoint& overviewPixel) const;
    // The overview pixels that show any part of a map rectangle.
    c_PixelRect OverviewRectOf(const c_PixelRect& mapRect) const;

private:
    void ComputeBlocks(const wxImage& map, const c_PixelRect& blocks);
    std::vector<std::uint32_t> ChangedPixelsPerBlock(const c_PixelMask& changed) const;

    wxImage m_Picture;
    int m_BlockSide = 1;
    int m_MapWidth = 0;
    int m_MapHeight = 0;
};
