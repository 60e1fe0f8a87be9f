// The painting moves on a 16K map: the session drag and a 1000-pixel
// segment with Paint Only On in force against the same without; an ellipse
// and a polygon covering most of the map and a lasso of 10 000 points
// filled as the program fills them, with their undo records and the
// working memory beyond the map; and the outline of a shape being drawn,
// worked out for one motion.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
#include "raster/BrushOutline.h"
#include "raster/PackedColour.h"
#include "raster/ShapeSpans.h"

#include <cmath>
#include <fstream>
#include <string>

namespace
{
constexpr int k16K = 16384;
const unsigned char kShapeColour[3] = {10, 200, 30};

// The process's resident memory now, and its peak since the last reset.
double ProcessMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A coastline drawn by hand round most of the map: a wavy closed path.
std::vector<c_PixelPoint> LassoPath(int points)
{
    std::vector<c_PixelPoint> path;
    for (int i = 0; i < points; ++i)
    {
        const double angle = 2 * M_PI * i / points;
        const double radius = 7600 + 300 * std::sin(7 * angle) + 120 * std::sin(31 * angle) + 40 * std::sin(97 * angle);
        path.push_back({int(8192 + radius * std::cos(angle)), int(8192 + radius * std::sin(angle))});
    }
    return path;
}

std::vector<c_PixelPoint> Polygon()
{
    return {{300, 200}, {8000, 900}, {16000, 300}, {15500, 8000}, {16100, 16000}, {9000, 15000},
            {400, 16100}, {1200, 9000}};
}

// A shape filled through the document, timed; its record and the memory it
// took beyond the map and the record, then undone untimed.
void MeasureShape(const std::string& name, wxImage& map, const std::function<c_RowSpans()>& spansOf,
                  std::map<std::string, std::vector<double>>& figures)
{
    c_MapDocument document(map, std::make_shared<c_HistoryBudget>());
    const double before = ProcessMiB("VmRSS:");
    ResetPeakMemory();
    figures[name].push_back(SecondsOf([&] { document.FillSpans(spansOf(), kShapeColour); }));
    const double record = document.History().Bytes() / 1048576.0;
    figures[name + "_record_mib"].push_back(record);
    figures[name + "_working_mib"].push_back(std::max(0.0, ProcessMiB("VmHWM:") - before - record));
    document.Undo();
}

double OutlineSeconds(const std::function<c_RowSpans()>& spansOf)
{
    const c_ZoomLevel level = c_ZoomLevel::Reduced(8);
    return SecondsOf([&] { OutlineOf(spansOf(), {8192, 8192}, level, {0, 0}, 1920, 1080); });
}

void MeasureOnlyOn(c_View& view, std::map<std::string, std::vector<double>>& figures)
{
    const c_BrushTip tip = BuiltInBrushTip(kSessionColour);
    for (const bool only : {false, true})
    {
        c_MapDocument document(view.map, std::make_shared<c_HistoryBudget>());
        if (only)
            document.SetPaintableColours(c_PaintableColours({kPackedBlack, PackedColourOf(kSessionColour)}));
        const std::string suffix = only ? "_only_on" : "";
        figures["drag" + suffix].push_back(SecondsOf([&] {
            PaintSessionDrag(document, view.First(), [&](const c_PixelRect& changed) { view.RenderChanged(changed); });
        }));
        document.Undo();
        const c_PixelPoint from{view.firstColumn + 300, view.firstRow + 300};
        document.StartStroke(tip, from);
        figures["segment" + suffix].push_back(
            SecondsOf([&] { view.RenderChanged(document.ContinueStroke(tip, {from.x + 999, from.y + 500})); }));
        document.EndStroke();
        document.Undo();
    }
}
}

int MovesCommand(int runs)
{
    c_View view(k16K);
    const std::vector<c_PixelPoint> lasso = LassoPath(10000);
    const auto ellipse = [] { return EllipseSpans({100, 100}, {16283, 16283}, k16K, k16K); };
    const auto polygon = [] { return PolygonSpans(Polygon(), k16K, k16K); };
    const auto lassoSpans = [&] { return PolygonSpans(lasso, k16K, k16K); };
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
    {
        MeasureOnlyOn(view, figures);
        MeasureShape("ellipse", view.map, ellipse, figures);
        MeasureShape("polygon", view.map, polygon, figures);
        MeasureShape("lasso", view.map, lassoSpans, figures);
        figures["outline_ellipse"].push_back(OutlineSeconds(ellipse));
        figures["outline_lasso"].push_back(OutlineSeconds(lassoSpans));
    }
    PrintMedians(figures);
    return 0;
}
