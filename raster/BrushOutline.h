#pragma once

#include "raster/PixelPoint.h"
#include "raster/PixelRect.h"
#include "raster/RowSpans.h"
#include "raster/ZoomLevel.h"

#include <vector>

// Where a view draws the outline of what a click would paint, in view
// pixels: a light line just inside the painted part and a dark one just
// outside it, so that it shows on any colour. At a reduced level the
// outline goes round every block that holds a painted pixel. When the
// painted part would be under 3 view pixels across, or is empty, the
// outline is a small two-tone cross on the pointer's pixel instead.
struct c_BrushOutline
{
    // Lines one view pixel wide, the dark ones drawn first.
    std::vector<c_PixelRect> dark;
    std::vector<c_PixelRect> light;
    // The view pixels that the lines cover.
    c_PixelRect bounds;
};

// The outline of the painted map pixels in a view of viewWidth x
// viewHeight at the level, whose top-left corner shows cell firstCell (map
// pixels, or blocks at a reduced level). Only the part in view is worked
// out, so the work is bounded by the view whatever the brush.
c_BrushOutline OutlineOf(const c_RowSpans& painted, c_PixelPoint pointer, const c_ZoomLevel& level,
                         c_PixelPoint firstCell, int viewWidth, int viewHeight);
