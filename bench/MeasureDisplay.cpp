// The display options on a 16K map in a 1920 x 1080 view: a full redraw at
// every zoom level with a reference picture, Highlight Biome, borders,
// colour-blind-safe colours and all of them; loading a reference picture,
// and the memory it keeps.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/ReferenceFile.h"
#include "raster/DisplayOptions.h"
#include "raster/PackedColour.h"
#include "raster/ReducedViews.h"
#include "raster/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Times redraws of one 16384-pixel-square map with each set of display options, and makes and
// loads the reference picture they use. DisplayCommand builds the map and the option sets, then
// calls Redraw for each run, set and level; Redraw takes its cells from MiddleView and returns
// seconds. One reduced-views object is shared by all the redraws, so an untimed pass over the
// levels has to come before the timed ones.
constexpr int k16K = 16384;

// At most one of the two numbers is above 1: magnification enlarges a map pixel, blockSide shrinks
// a square of map pixels into one cell. The name becomes the end of a figure's name, as in
// "plain_1_32".
struct c_Level
{
    const char* name;
    int magnification;
    int blockSide;
};
const c_Level kLevels[] = {{"1_32", 1, 32}, {"1_16", 1, 16}, {"1_8", 1, 8}, {"1_4", 1, 4}, {"1_2", 1, 2},
                           {"1", 1, 1},     {"2", 2, 1},     {"8", 8, 1},   {"32", 32, 1}};

// The view starts at the map's middle, as far as the level lets it.
c_ViewCells MiddleView(const c_Level& level)
{
    // At 1/8 the map is 2048 cells wide, so a view 1920 wide starts at min(1024, 128) = 128. At
    // 1/32 it has only 512 cells, the difference turns negative, and max brings the start back to
    // 0.
    const int cells = k16K / level.blockSide;
    const auto first = [&](int viewPixels) {
        return std::max(0, std::min(cells / 2, cells - viewPixels / level.magnification));
    };
    return {level.magnification, level.blockSide, first(kViewArea.width), first(kViewArea.height)};
}

// The cells are worked out before the clock starts. Rendering, the options and the release of the
// view image all fall inside the timed call. The options get the same cells as the renderer, so
// both speak of the same part of the map.
double Redraw(c_ReducedViews& reduced, const wxImage& map, const c_Level& level, const c_DisplayOptions& options)
{
    const c_ViewCells cells = MiddleView(level);
    return SecondsOf([&] {
        wxImage view = level.blockSide > 1
                           ? reduced.Render(map, level.blockSide, cells.firstCellX, cells.firstCellY, kViewArea, *wxBLACK)
                           : RenderViewArea(map, cells.firstCellX, cells.firstCellY, level.magnification, kViewArea,
                                            *wxBLACK);
        ApplyDisplayOptions(view, kViewArea, cells, map, options);
    });
}

// The test map's own colours, as its palette would have them.
std::vector<std::uint32_t> MapColours(const wxImage& map)
{
    // Looks at a grid of pixels, 169 rows by 185 columns on a 16K map, and keeps colours in the
    // order first met. Pixel (0, 0) is always the first sample, so front() is valid for a map that
    // has pixels. A colour that misses the grid is left out.
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < map.GetHeight(); y += 97)
        for (int x = 0; x < map.GetWidth(); x += 89)
        {
            const std::uint32_t colour = PackedColour(map.GetData() + (std::size_t(y) * map.GetWidth() + x) * 3);
            if (std::find(colours.begin(), colours.end(), colour) == colours.end())
                colours.push_back(colour);
        }
    return colours;
}

// The keys become the start of the figures' names. Being a std::map, it is walked in name order,
// "all" first and "safe" last.
std::map<std::string, c_DisplayOptions> OptionSets(const wxImage& map, const wxImage& picture)
{
    c_DisplayOptions reference;
    reference.reference.picture = picture;
    reference.reference.placement = c_ReferencePlacement::Fitting(k16K, k16K);
    c_DisplayOptions highlight;
    highlight.biomes.highlighted = MapColours(map).front();
    c_DisplayOptions borders;
    borders.biomes.borders = true;
    c_DisplayOptions safe;
    safe.biomes.safeColours = SafeColoursFor(MapColours(map));
    c_DisplayOptions all = reference;
    // This replaces the whole biomes part, so the highlight and the borders have to be set after
    // it.
    all.biomes = safe.biomes;
    all.biomes.highlighted = highlight.biomes.highlighted;
    all.biomes.borders = true;
    return {{"plain", c_DisplayOptions()}, {"reference", reference}, {"highlight", highlight},
            {"borders", borders},           {"safe", safe},           {"all", all}};
}
}

// A picture like a photograph of land: smooth shades with a fine grain.
int MakeReferenceCommand(int side, const std::string& path)
{
    // The pixels start uncleared, since the loop writes each of them.
    wxImage picture(side, side, false);
    unsigned char* pixel = picture.GetData();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x, pixel += 3)
        {
            // Stays within -1.4 to 1.4, which puts red between 12 and 208 before the grain.
            const double shade = std::sin(x / 310.0) * std::cos(y / 470.0) + 0.4 * std::sin((x + y) / 90.0);
            // The product wraps as unsigned arithmetic; its top four bits give 0 to 15, so the
            // grain runs from -8 to 7. At x = 0, y = 0 the shade is 0 and the grain -8, giving the
            // colour 102, 122, 82.
            const int grain = int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28) - 8;
            pixel[0] = static_cast<unsigned char>(std::clamp(int(110 + 70 * shade) + grain, 0, 255));
            pixel[1] = static_cast<unsigned char>(std::clamp(int(130 + 60 * shade) + grain, 0, 255));
            pixel[2] = static_cast<unsigned char>(std::clamp(int(90 - 50 * shade) + grain, 0, 255));
        }
    picture.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    return picture.SaveFile(path, wxBITMAP_TYPE_JPEG) ? 0 : Fail("cannot write " + path);
}

// Loads the picture for a 16K map; prints the time, the memory it keeps and
// the process's peak beyond where it started.
int ReferenceLoadCommand(const std::string& path)
{
    c_ReferencePicture loaded;
    const double seconds = SecondsOf([&] { loaded = LoadReferencePicture(path, k16K); });
    // Checked before anything is printed, so a failed load leaves no figures for the script.
    if (!loaded.picture.IsOk())
        return Fail(path + ": " + loaded.error);
    PrintFigure("seconds", seconds);
    const wxImage& picture = loaded.picture;
    // Calculated from the loaded size at three bytes a pixel, not read from the process: 4096 x
    // 4096 gives 48 MiB.
    PrintFigure("reference_mib", double(picture.GetWidth()) * picture.GetHeight() * 3 / 1048576.0);
    PrintFigure("reference_side", picture.GetWidth());
    return 0;
}

int DisplayCommand(int runs, const std::string& referencePath)
{
    const wxImage map = WorkingCopy(MakeTestMap(k16K));
    const c_ReferencePicture loaded = LoadReferencePicture(referencePath, k16K);
    if (!loaded.picture.IsOk())
        return Fail(referencePath + ": " + loaded.error);
    const std::map<std::string, c_DisplayOptions> sets = OptionSets(map, loaded.picture);
    c_ReducedViews reduced;
    // Whatever the reduced views prepare on first use is done here, and so is not charged to the
    // first timed set.
    for (const c_Level& level : kLevels)
        Redraw(reduced, map, level, c_DisplayOptions());
    std::map<std::string, std::vector<double>> figures;
    // With the runs outermost, the samples of one figure are spread over the whole measurement,
    // and a slow spell of the machine does not fall on one figure alone.
    for (int run = 0; run < runs; ++run)
        for (const auto& [name, options] : sets)
            for (const c_Level& level : kLevels)
                figures[name + "_" + level.name].push_back(Redraw(reduced, map, level, options));
    PrintMedians(figures);
    for (const auto& [name, options] : sets)
    {
        // The slowest level by its median, so one slow sample does not decide it. With 0 runs the
        // lookup makes empty lists, whose median is 0.
        double worst = 0;
        for (const c_Level& level : kLevels)
            worst = std::max(worst, Median(figures[name + "_" + level.name]));
        PrintFigure(name + "_worst", worst);
    }
    return 0;
}
