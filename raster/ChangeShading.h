#pragma once

#include "raster/ChangeMask.h"
#include "raster/ZoomLevel.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

// A channel of a pixel that did not change, as a comparison shows it:
// dimmed towards grey.
inline unsigned char DimmedChannel(unsigned char channel)
{
    return static_cast<unsigned char>((channel + 2 * 128) / 3);
}

// Dims the pixels of a rendered part of a view whose map pixel (or, below
// 1, whose whole block) did not change; changed ones and whatever lies
// beyond the map stay as they are. view holds area (in view coordinates) of
// a view with map cell (firstColumn, firstRow) at its top-left corner: a
// pixel, or a block below 1.
void DimUnchanged(wxImage& view, const wxRect& area, int firstColumn, int firstRow, const c_ZoomLevel& zoom,
                  const c_ChangeMask& changed);
