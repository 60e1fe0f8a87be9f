#pragma once

#include "raster/MapOverview.h"
#include "raster/PixelRect.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <array>
#include <cstddef>

// The map shown reduced: each view pixel has the most common colour of the
// square block of map pixels it stands for (on a tie, the one met first in
// row order), so that no colour shows that the map does not hold. Blocks of
// 8, 16 and 32 pixels are kept as reduced copies of the map, each made when
// first shown and kept current from the blocks a change touches; smaller
// blocks are worked out from the map each time, as keeping them would take
// a quarter of the map's memory and more.
class c_ReducedViews
{
public:
    static constexpr int kSmallestKeptSide = 8;

    // Renders the part of a view that shows the map reduced by blockSide (a
    // power of two from 2 to 32), with block (firstBlockX, firstBlockY) at
    // the view's top-left corner. Only the pixels of area (in view
    // coordinates) are produced; beyond the map's edges is the background.
    wxImage Render(const wxImage& map, int blockSide, int firstBlockX, int firstBlockY, const wxRect& area,
                   const wxColour& background);
    // The map's pixels in changed are no longer what the copies show: they
    // are brought up to date before they are next shown.
    void MapChanged(const c_PixelRect& changed);
    // The memory the reduced copies hold.
    std::size_t HeldBytes() const;

private:
    struct c_Kept
    {
        c_MapOverview copy;
        c_PixelRect stale;
        bool built = false;
    };
    // The copy of that block side, current.
    const wxImage& CurrentCopy(const wxImage& map, int blockSide);

    // Blocks of 8, 16 and 32.
    std::array<c_Kept, 3> m_Kept;
};
