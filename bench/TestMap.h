#pragma once

#include "raster/BrushTip.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <functional>
#include <vector>

// Large single-colour regions with wavy borders, about 15% of them black,
// like a biome map half painted. The same side always gives the same map.
wxImage MakeTestMap(int side);

// A copy of the map laid out in memory as an opened map is.
wxImage WorkingCopy(const wxImage& map);

// The program's built-in brush (64 x 64, a white 40 x 40 square from 24 to
// 63, hotspot 32, 32) in the colour.
c_BrushTip BuiltInBrushTip(const wxColour& colour);

// The painting of a measured session, the same in the bench session and in
// the GUI session: a drag of 200 stamps across a 1920 x 1080 view that shows
// the map from its top-left corner at zoom 1, in the program's start colour,
// then Flood Fill in that colour.
const wxRect kViewArea(0, 0, 1920, 1080);
const wxColour kSessionColour(0, 64, 0);
std::vector<wxPoint> SessionDrag();
// Paints the drag as the canvas does, each stamp joined to the previous,
// and hands each motion's changed area to repaint.
void PaintSessionDrag(wxImage& map, const std::function<void(const c_PixelRect&)>& repaint);

// The test map as the session leaves it: the drag painted, then filled.
wxImage ExpectedSessionMap(int side);
