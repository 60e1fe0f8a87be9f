/*
 * Makes the inputs that the measurements share: a map, a brush tip and a drag, all worked out from
 * fixed formulas, so that runs at the same side can be compared. The same drag can be swept
 * straight into an image or sent through a document as one stroke, and the view and the expected
 * map are built from these pieces.
 */
#include "bench/TestMap.h"

#include "base/HugePages.h"
#include "raster/ViewRenderer.h"
#include "raster/FillBlackPixels.h"

#include <cmath>
#include <cstring>

wxImage MakeTestMap(int side)
{
    static const unsigned char kBiomes[][3] = {{34, 139, 34}, {237, 201, 175}, {128, 128, 128}, {255, 250, 250},
                                               {139, 69, 19},  {0, 100, 0},     {210, 180, 140}};
    constexpr int kCell = 512;
    // The values lie between 15 and 185, so the sums below stay positive and convert cleanly to
    // unsigned.
    std::vector<int> wobble(side);
    for (int i = 0; i < side; ++i)
        wobble[i] = static_cast<int>(60 * std::sin(i / 97.0) + 25 * std::sin(i / 23.0)) + 100;
    wxImage map(side, side, false);
    unsigned char* pixel = map.GetData();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x, pixel += 3)
        {
            // Each column is shifted by its row's wobble and each row by its column's, which bends
            // the borders. In row 0 the shift is 100, so the first border falls at x = 412.
            const unsigned cellX = (x + wobble[y]) / kCell;
            const unsigned cellY = (y + wobble[x]) / kCell;
            // Every pixel of a cell gets the same hash and so one colour. Cell 0, 0 hashes to 0
            // and is black; cell 1, 0 ends in 93 and takes biome 3.
            const unsigned hash = (cellX * 73856093u) ^ (cellY * 19349663u);
            if (hash % 100 < 15)
                std::memset(pixel, 0, 3);
            else
                std::memcpy(pixel, kBiomes[hash % 7], 3);
        }
    return map;
}

wxImage WorkingCopy(const wxImage& map)
{
    // Only the RGB bytes are copied; an alpha channel or mask would not come along.
    const std::size_t bytes = std::size_t(map.GetWidth()) * map.GetHeight() * 3;
    wxImage work = CreateLargeImage(map.GetWidth(), map.GetHeight());
    std::memcpy(work.GetData(), map.GetData(), bytes);
    return work;
}

c_BrushTip BuiltInBrushTip(const wxColour& colour)
{
    c_PaintBrush brush;
    brush.type = BRUSH_TYPE_IMAGE;
    brush.imageSizeX = brush.imageSizeY = 64;
    brush.hotspotX = brush.hotspotY = 32;
    brush.image = wxImage(64, 64, true);
    brush.image.SetRGB(wxRect(24, 24, 40, 40), 255, 255, 255);
    c_BrushTip tip;
    tip.SetColour(colour);
    tip.SetBrush(brush);
    return tip;
}

// The last point is 1692, 896. PlainDragSeconds saves and restores just 1800 x 1000 pixels from
// the view's corner, so a longer drag needs a larger area there.
std::vector<wxPoint> SessionDrag()
{
    std::vector<wxPoint> drag;
    for (int i = 0; i < 200; ++i)
        drag.emplace_back(100 + i * 8, 100 + i * 4);
    return drag;
}

namespace
{
std::vector<c_PixelPoint> SessionDragPixels(wxPoint first)
{
    std::vector<c_PixelPoint> pixels;
    for (const wxPoint& point : SessionDrag())
        pixels.push_back({first.x + point.x, first.y + point.y});
    return pixels;
}
}

void PaintSessionDrag(wxImage& map, wxPoint first, const RepaintCallback& repaint)
{
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    const std::vector<c_PixelPoint> drag = SessionDragPixels(first);
    for (std::size_t i = 0; i < drag.size(); ++i)
    {
        const c_RowSpans spans =
            tip.SweepLine(drag[i == 0 ? 0 : i - 1], drag[i], i == 0, map.GetWidth(), map.GetHeight());
        repaint(tip.PaintSpans(map, spans));
    }
}

void PaintSessionDrag(c_MapDocument& document, wxPoint first, const RepaintCallback& repaint)
{
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    const std::vector<c_PixelPoint> drag = SessionDragPixels(first);
    repaint(document.StartStroke(tip, drag.front()));
    for (std::size_t i = 1; i < drag.size(); ++i)
        repaint(document.ContinueStroke(tip, drag[i]));
    document.EndStroke();
}

c_View::c_View(int side)
    : map(WorkingCopy(MakeTestMap(side))), firstColumn((side - kViewArea.width) / 2),
      firstRow((side - kViewArea.height) / 2)
{
}

wxImage c_View::Render(int zoom, const wxRect& area) const
{
    return RenderViewArea(map, firstColumn, firstRow, zoom, area, *wxWHITE);
}

void c_View::RenderChanged(const c_PixelRect& changed) const
{
    // Moves map pixels into view coordinates, which match one to one at zoom 1, and clips them; a
    // change wholly outside the view renders nothing.
    const wxRect area =
        wxRect(changed.x - firstColumn, changed.y - firstRow, changed.width, changed.height).Intersect(kViewArea);
    if (!area.IsEmpty())
        Render(1, area);
}

wxImage ExpectedSessionMap(int side)
{
    wxImage map = MakeTestMap(side);
    PaintSessionDrag(map, wxPoint(0, 0), [](const c_PixelRect&) {});
    FillBlackPixels(map, kSessionColour.Red(), kSessionColour.Green(), kSessionColour.Blue());
    return map;
}
