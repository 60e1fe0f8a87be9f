// Flood Fill against one memcpy of the map and against the per-pixel loop it
// replaced; painting and zooming in a 1920 x 1080 view on a 16K map against
// a 4K one. The two sides of each ratio alternate within one run, so that
// whatever else the machine does weighs on both alike.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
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

// The drag as the canvas paints and records it, each motion followed by
// the repaint of the part of the view it changed, or of the whole view. It
// is undone afterwards, untimed, so that every run paints the same pixels.
double DragSeconds(c_View& view, bool wholeView)
{
    c_MapDocument document(view.map, std::make_shared<c_HistoryBudget>());
    const double seconds = SecondsOf([&] {
        PaintSessionDrag(document, view.First(), [&](const c_PixelRect& changed) {
            if (wholeView)
                view.Render(1, kViewArea);
            else
                view.RenderChanged(changed);
        });
    });
    document.Undo();
    return seconds;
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
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
        for (const bool wholeView : {false, true})
        {
            const std::string name = wholeView ? "view" : "rect";
            figures["paint_" + name + "_16k"].push_back(DragSeconds(big, wholeView));
            figures["paint_" + name + "_4k"].push_back(DragSeconds(small, wholeView));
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
