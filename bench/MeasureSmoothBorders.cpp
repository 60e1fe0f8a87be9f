// Smooth Borders on a 16K map, radius 2, one pass, through the map's
// document as the program does it: its time, its undo record, and the
// memory it takes beyond the map and that record. On the test map (wide
// regions, wavy borders) and on a map of 3 x 3 specks, where every pixel is
// near a border.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
#include "raster/SmoothBorders.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
constexpr int k16K = 16384;

wxImage SpeckMap(int side)
{
    static const unsigned char kColours[][3] = {{34, 139, 34}, {237, 201, 175}, {128, 128, 128}, {0, 0, 0}};
    wxImage map(side, side, false);
    unsigned char* pixel = map.GetData();
    for (std::uint32_t y = 0; y < std::uint32_t(side); ++y)
        for (std::uint32_t x = 0; x < std::uint32_t(side); ++x, pixel += 3)
        {
            std::uint32_t hash = (x / 3) * 2654435761u ^ (y / 3) * 40503u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            std::memcpy(pixel, kColours[(hash >> 15) % 4], 3);
        }
    return map;
}

std::size_t HashOf(const wxImage& map)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(map.GetData()),
                                                          std::size_t(map.GetWidth()) * map.GetHeight() * 3));
}

using Figures = std::map<std::string, std::vector<double>>;

// One smoothing, timed, then undone (untimed) so that every run starts from
// the same map.
bool MeasureSmoothing(c_MapDocument& document, const std::string& name, Figures& figures)
{
    const c_SmoothingOptions options{2, 1, false};
    const std::size_t original = HashOf(document.Image());
    const double before = StatusMiB("VmRSS");
    ResetPeakMemory();
    c_RecolourResult result;
    figures[name].push_back(SecondsOf([&] {
        result = document.Recolour([&options](wxImage& image, const RecordAllowance& allowance) {
            return SmoothBorders(image, options, {}, allowance);
        });
    }));
    // The record's pieces are counted whole, written or not: what is left
    // beyond it may come out below 0, which is none.
    const double taken = StatusMiB("VmHWM") - before;
    const double record = document.History().Bytes() / 1048576.0;
    figures[name + "_taken_mib"].push_back(taken);
    figures[name + "_beyond_mib"].push_back(std::max(0.0, taken - record));
    figures[name + "_record_mib"].push_back(record);
    figures[name + "_pixels"].push_back(double(result.pixels));
    if (result.outcome != c_ChangeOutcome::Recorded)
        return false;
    document.Undo();
    return HashOf(document.Image()) == original;
}
}

int SmoothBordersCommand(int runs)
{
    Figures figures;
    const std::pair<const char*, wxImage (*)(int)> maps[] = {{"smooth_16k", MakeTestMap},
                                                             {"smooth_specks_16k", SpeckMap}};
    for (const auto& [name, make] : maps)
    {
        c_MapDocument document(WorkingCopy(make(k16K)), std::make_shared<c_HistoryBudget>());
        for (int run = 0; run < runs; ++run)
            if (!MeasureSmoothing(document, name, figures))
                return Fail(std::string(name) + ": not recorded, or its undo does not give the map back");
    }
    PrintMedians(figures);
    return 0;
}
