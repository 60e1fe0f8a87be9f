// The whole-map checks on a 16K map: building its overview (and keeping it
// after a fill), its biome coverage, finding and snapping off-palette
// pixels; and what keeping the overview current adds to a drag with its
// repaints.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "palette/BiomeCoverage.h"
#include "palette/NeighbourSnap.h"
#include "palette/OffPalettePixels.h"
#include "raster/ColourRuns.h"
#include "raster/FillBlackPixels.h"
#include "raster/MapColours.h"
#include "raster/MapOverview.h"
#include "raster/ViewRenderer.h"

#include <cstring>
#include <map>

namespace
{
constexpr int k16K = 16384;

// The test map's own colours, so that only what BlendBorders adds is off
// palette.
c_Palette TestMapPalette()
{
    c_Palette palette;
    palette.entries.clear();
    const unsigned char biomes[][3] = {{34, 139, 34}, {237, 201, 175}, {128, 128, 128}, {255, 250, 250},
                                       {139, 69, 19},  {0, 100, 0},     {210, 180, 140}};
    for (const auto& rgb : biomes)
        palette.AddEntry(wxString::Format("Biome %d", int(palette.Count())), rgb[0], rgb[1], rgb[2]);
    return palette;
}

// Each pixel whose right neighbour has another colour takes the mean of the
// two, as the borders of a map smoothed in another paint program do.
void BlendBorders(wxImage& map)
{
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    unsigned char* pixel = map.GetData();
    for (int y = 0; y < height; ++y, pixel += 3)
        for (int x = 0; x + 1 < width; ++x, pixel += 3)
            if (std::memcmp(pixel, pixel + 3, 3) != 0)
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<unsigned char>((pixel[c] + pixel[c + 3]) / 2);
}

// The session drag, each stamp followed by the repaint of what it changed;
// with the overview, its blocks are computed again and their part of the
// overview converted for the screen as well.
double DragSeconds(wxImage& map, const c_BrushTip& tip, c_MapOverview* overview)
{
    const std::vector<wxPoint> drag = SessionDrag();
    return SecondsOf([&] {
        for (const wxPoint& point : drag)
        {
            const c_PixelRect changed = tip.StampAt(map, point.x, point.y);
            const wxRect area = wxRect(changed.x, changed.y, changed.width, changed.height).Intersect(kViewArea);
            if (!area.IsEmpty())
                RenderViewArea(map, 0, 0, 1, area, *wxWHITE);
            if (overview == nullptr)
                continue;
            const c_PixelRect blocks = overview->Update(map, changed);
            if (!blocks.IsEmpty())
                overview->Picture().GetSubImage(wxRect(blocks.x, blocks.y, blocks.width, blocks.height));
        }
    });
}
}

int MapChecksCommand(int runs)
{
    const wxImage map = WorkingCopy(MakeTestMap(k16K));
    wxImage blended = WorkingCopy(map);
    BlendBorders(blended);
    wxImage work = WorkingCopy(blended);
    const c_Palette palette = TestMapPalette();
    const c_PaletteMatch match(palette);
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    const std::size_t bytes = std::size_t(k16K) * k16K * 3;
    std::map<std::string, std::vector<double>> figures;
    std::uint64_t offPalette = 0;
    for (int run = 0; run < runs; ++run)
    {
        c_MapOverview overview;
        figures["overview_16k"].push_back(SecondsOf([&] { overview.Build(map); }));
        figures["coverage_16k"].push_back(SecondsOf([&] { MeasureBiomeCoverage(TallyMapColours(map), palette); }));
        figures["find_16k"].push_back(
            SecondsOf([&] { offPalette = CountOffPalettePixels(TallyMapColours(blended), match).pixels; }));
        std::memcpy(work.GetData(), blended.GetData(), bytes);
        c_Recolouring snap;
        figures["snap_16k"].push_back(SecondsOf([&] { snap = SnapOffPalettePixels(work, palette); }));
        if (snap.pixels != offPalette || snap.pixels == 0)
            return Fail("snap changed another number of pixels than find counted");
        figures["snap_undo_16k"].push_back(SecondsOf([&] { ApplyRecolouring(work, snap, false); }));
        if (std::memcmp(work.GetData(), blended.GetData(), bytes) != 0)
            return Fail("undoing the snap does not give the map back");

        std::memcpy(work.GetData(), map.GetData(), bytes);
        figures["drag_16k"].push_back(DragSeconds(work, tip, nullptr));
        std::memcpy(work.GetData(), map.GetData(), bytes);
        overview.Build(work);
        figures["drag_overview_16k"].push_back(DragSeconds(work, tip, &overview));

        // The overview after Flood Fill, from the fill's record and whole.
        std::memcpy(work.GetData(), map.GetData(), bytes);
        overview.Build(work);
        c_MapOverview whole;
        whole.Build(work);
        c_PixelMask filled;
        FillBlackPixels(work, 10, 200, 30, {}, &filled);
        figures["overview_fill_16k"].push_back(SecondsOf([&] { overview.Update(work, filled); }));
        figures["overview_whole_16k"].push_back(SecondsOf([&] { whole.Update(work, {0, 0, k16K, k16K}); }));
        if (std::memcmp(overview.Picture().GetData(), whole.Picture().GetData(), whole.Picture().GetWidth()
                        * std::size_t(whole.Picture().GetHeight()) * 3) != 0)
            return Fail("the overview after a fill differs from the one computed whole");
    }
    for (const auto& [name, values] : figures)
        PrintFigure(name, Median(values));
    PrintFigure("off_palette_pixels", double(offPalette));
    return 0;
}
