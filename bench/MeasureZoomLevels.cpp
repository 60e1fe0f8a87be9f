// Every zoom level of a 1920 x 1080 view on a 16K map: the whole view
// rendered (below 1 from the reduced copies, or worked out from the map for
// 1/2 and 1/4), a stamp repainted at 1/16, the brush outline worked out for
// one pointer motion, and the memory the reduced copies hold.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "raster/BrushOutline.h"
#include "raster/ReducedViews.h"
#include "raster/ViewRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace
{
constexpr int k16K = 16384;

const c_ZoomLevel kLevels[] = {c_ZoomLevel::Reduced(32),   c_ZoomLevel::Reduced(16),   c_ZoomLevel::Reduced(8),
                               c_ZoomLevel::Reduced(4),    c_ZoomLevel::Reduced(2),    c_ZoomLevel::Magnified(1),
                               c_ZoomLevel::Magnified(2),  c_ZoomLevel::Magnified(8),  c_ZoomLevel::Magnified(32)};

std::string NameOf(const c_ZoomLevel& level)
{
    return level.IsReduced() ? "1_" + std::to_string(level.BlockSide()) : std::to_string(level.Magnification());
}

// The view starts at the map's middle, as far as the level lets it.
c_PixelPoint FirstCell(const c_ZoomLevel& level)
{
    const int cells = k16K / level.BlockSide();
    const auto first = [&](int viewPixels) {
        return std::max(0, std::min(cells / 2, cells - viewPixels / level.Magnification()));
    };
    return {first(kViewArea.width), first(kViewArea.height)};
}

wxImage RenderView(c_ReducedViews& reduced, const wxImage& map, const c_ZoomLevel& level, const wxRect& area)
{
    const c_PixelPoint first = FirstCell(level);
    if (level.IsReduced())
        return reduced.Render(map, level.BlockSide(), first.x, first.y, area, *wxBLACK);
    return RenderViewArea(map, first.x, first.y, level.Magnification(), area, *wxBLACK);
}

// A stamp of the built-in brush at the view's middle, the reduced copies
// told of it, and the part of the view at 1/16 that shows it rendered.
double StampAtOneSixteenth(c_ReducedViews& reduced, wxImage& map, const c_BrushTip& tip, int run)
{
    const c_ZoomLevel level = c_ZoomLevel::Reduced(16);
    const c_PixelPoint first = FirstCell(level);
    const int x = (first.x + 500) * 16 + run * 40;
    const int y = (first.y + 300) * 16;
    return SecondsOf([&] {
        const c_PixelRect changed = tip.StampAt(map, x, y);
        reduced.MapChanged(changed);
        const int left = changed.x / 16;
        const int top = changed.y / 16;
        const wxRect area(left - first.x, top - first.y, (changed.x + changed.width + 15) / 16 - left,
                          (changed.y + changed.height + 15) / 16 - top);
        RenderView(reduced, map, level, area);
    });
}

double OutlineSeconds(const c_BrushTip& tip, const c_ZoomLevel& level, int run)
{
    // A pointer in the view, moving a pixel each run.
    const c_PixelPoint first = FirstCell(level);
    const auto mapPixel = [&](int viewPixel, int firstCell) {
        return (firstCell + viewPixel / level.Magnification()) * level.BlockSide() + level.BlockSide() / 2;
    };
    const c_PixelPoint pointer{mapPixel(800 + run, first.x), mapPixel(500, first.y)};
    return SecondsOf([&] {
        const c_RowSpans painted = tip.SweepLine(pointer, pointer, true, k16K, k16K);
        const c_BrushOutline outline =
            OutlineOf(painted, pointer, level, first, kViewArea.width, kViewArea.height);
        if (outline.bounds.IsEmpty())
            std::abort();
    });
}
}

int LevelsCommand(int runs)
{
    wxImage map = WorkingCopy(MakeTestMap(k16K));
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    c_ReducedViews reduced;
    std::map<std::string, std::vector<double>> figures;
    // The first view at a kept level makes its copy from the whole map.
    for (const c_ZoomLevel& level : kLevels)
    {
        if (level.BlockSide() < c_ReducedViews::kSmallestKeptSide)
            continue;
        const double seconds = SecondsOf([&] { RenderView(reduced, map, level, kViewArea); });
        PrintFigure("first_redraw_" + NameOf(level), seconds);
    }
    for (int run = 0; run < runs; ++run)
    {
        for (const c_ZoomLevel& level : kLevels)
        {
            const double seconds = SecondsOf([&] { RenderView(reduced, map, level, kViewArea); });
            figures["redraw_" + NameOf(level)].push_back(seconds);
            figures["outline_" + NameOf(level)].push_back(OutlineSeconds(tip, level, run));
        }
        figures["stamp_1_16"].push_back(StampAtOneSixteenth(reduced, map, tip, run));
    }
    double worstOutline = 0;
    for (const c_ZoomLevel& level : kLevels)
        worstOutline = std::max(worstOutline, Median(figures["outline_" + NameOf(level)]));
    PrintMedians(figures);
    PrintFigure("outline_worst", worstOutline);
    PrintFigure("reduced_mib", reduced.HeldBytes() / 1048576.0);
    return 0;
}
