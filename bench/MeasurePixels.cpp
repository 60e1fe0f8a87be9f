// Flood Fill against one memcpy of the map and against the per-pixel loop it
// replaced; painting and zooming in a 1920 x 1080 view on a 16K map against
// a 4K one. The two sides of each ratio alternate within one run, so that
// whatever else the machine does weighs on both alike.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "raster/FillBlackPixels.h"
#include "raster/ViewRenderer.h"

#include <cstring>
#include <map>

namespace
{
constexpr int k4K = 4096;
constexpr int k16K = 16384;
const unsigned char kFill[3] = {10, 200, 30};

std::size_t MapBytes(const wxImage& map)
{
    return std::size_t(map.GetWidth()) * map.GetHeight() * 3;
}

// wxImage pixel access, one pixel at a time.
void FillPixelByPixel(wxImage& map)
{
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x)
            if (map.GetRed(x, y) == 0 && map.GetGreen(x, y) == 0 && map.GetBlue(x, y) == 0)
                map.SetRGB(x, y, kFill[0], kFill[1], kFill[2]);
}

// A map in a view scrolled to its middle, as the canvas shows it.
struct c_View
{
    explicit c_View(int side)
        : map(WorkingCopy(MakeTestMap(side))), firstColumn((side - kViewArea.width) / 2),
          firstRow((side - kViewArea.height) / 2)
    {
    }

    wxImage Render(int zoom, const wxRect& area) const
    {
        return RenderViewArea(map, firstColumn, firstRow, zoom, area, *wxWHITE);
    }

    wxImage map;
    int firstColumn;
    int firstRow;
};

// The drag, each stamp followed by the repaint of the part of the view it
// changed (as the canvas does), or of the whole view.
double DragSeconds(c_View& view, const c_BrushTip& tip, bool wholeView)
{
    const std::vector<wxPoint> drag = SessionDrag();
    return SecondsOf([&] {
        for (const wxPoint& point : drag)
        {
            const c_PixelRect changed = tip.StampAt(view.map, view.firstColumn + point.x, view.firstRow + point.y);
            const wxRect area = wholeView
                ? kViewArea
                : wxRect(changed.x - view.firstColumn, changed.y - view.firstRow, changed.width, changed.height)
                      .Intersect(kViewArea);
            if (!area.IsEmpty())
                view.Render(1, area);
        }
    });
}

// Seconds per zoom change: the whole view rendered at each new zoom.
double ZoomChangeSeconds(const c_View& view)
{
    static const int kZooms[] = {2, 4, 8, 16, 32, 3, 1};
    const double seconds = SecondsOf([&] {
        for (const int zoom : kZooms)
            view.Render(zoom, kViewArea);
    });
    return seconds / (sizeof kZooms / sizeof kZooms[0]);
}

void PrintMedians(const std::map<std::string, std::vector<double>>& figures)
{
    for (const auto& [name, values] : figures)
        PrintFigure(name, Median(values));
}
}

int FillCommand(int side, int runs)
{
    const wxImage map = MakeTestMap(side);
    wxImage work = WorkingCopy(map);
    wxImage copyTarget = WorkingCopy(map);
    wxImage expected = map.Copy();
    FillPixelByPixel(expected);
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
    {
        std::memcpy(work.GetData(), map.GetData(), MapBytes(map));
        figures["fill"].push_back(SecondsOf([&] { FillBlackPixels(work, kFill[0], kFill[1], kFill[2]); }));
        if (std::memcmp(work.GetData(), expected.GetData(), MapBytes(map)) != 0)
            return Fail("the fill differs from the per-pixel loop");

        std::memcpy(work.GetData(), map.GetData(), MapBytes(map));
        int reports = 0;
        figures["fill_progress"].push_back(
            SecondsOf([&] { FillBlackPixels(work, kFill[0], kFill[1], kFill[2], [&](int) { ++reports; }); }));
        figures["fill_progress_calls"].push_back(reports);

        figures["memcpy"].push_back(
            SecondsOf([&] { std::memcpy(copyTarget.GetData(), map.GetData(), MapBytes(map)); }));

        std::memcpy(work.GetData(), map.GetData(), MapBytes(map));
        figures["loop"].push_back(SecondsOf([&] { FillPixelByPixel(work); }));
    }
    PrintMedians(figures);
    return 0;
}

int PaintCommand(int runs)
{
    c_View big(k16K);
    c_View small(k4K);
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
        for (const bool wholeView : {false, true})
        {
            const std::string name = wholeView ? "view" : "rect";
            figures["paint_" + name + "_16k"].push_back(DragSeconds(big, tip, wholeView));
            figures["paint_" + name + "_4k"].push_back(DragSeconds(small, tip, wholeView));
        }
    PrintMedians(figures);
    return 0;
}

int ZoomCommand(int runs)
{
    const c_View big(k16K);
    const c_View small(k4K);
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
    {
        figures["zoom_16k"].push_back(ZoomChangeSeconds(big));
        figures["zoom_4k"].push_back(ZoomChangeSeconds(small));
    }
    PrintMedians(figures);
    return 0;
}
