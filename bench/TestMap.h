#pragma once

#include "document/MapDocument.h"
#include "brushes/BrushTip.h"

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
// in a view whose top-left corner shows map pixel first, and hands each
// motion's changed area to repaint. Without a document, nothing is
// recorded; with one, the stroke is recorded for undo as the program does.
using RepaintCallback = std::function<void(const c_PixelRect&)>;
void PaintSessionDrag(wxImage& map, wxPoint first, const RepaintCallback& repaint);
void PaintSessionDrag(c_MapDocument& document, wxPoint first, const RepaintCallback& repaint);

// A working copy of the test map in a view scrolled to its middle, as the
// canvas shows it at zoom 1.
struct c_View
{
    explicit c_View(int side);

    wxPoint First() const { return wxPoint(firstColumn, firstRow); }
    wxImage Render(int zoom, const wxRect& area) const;
    // Renders the part of the view that shows the changed map pixels.
    void RenderChanged(const c_PixelRect& changed) const;

    wxImage map;
    int firstColumn;
    int firstRow;
};

// The test map as the session leaves it: the drag painted, then filled.
wxImage ExpectedSessionMap(int side);
