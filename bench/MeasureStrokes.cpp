// Painting and its undo history on a 16K map: the session drag recorded for
// undo against the same drag unrecorded; one 1000-pixel segment, stamped,
// recorded and repainted, with the built-in brush and with 256 x 256 image
// brushes; undo and redo of Flood Fill against the fill; and the memory
// that 100 recorded strokes keep. Each side of a ratio alternates with the
// other within one run, so that the machine's other work weighs on both.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
#include "raster/FillBlackPixels.h"

#include <cmath>
#include <cstring>
#include <random>

namespace
{
constexpr int k16K = 16384;
const unsigned char kFill[3] = {10, 200, 30};

std::shared_ptr<c_HistoryBudget> NewBudget()
{
    return std::make_shared<c_HistoryBudget>();
}

// The drag unrecorded; the map is restored afterwards, untimed.
double PlainDragSeconds(c_View& view)
{
    const wxRect area(view.First(), wxSize(1800, 1000));
    const wxImage before = view.map.GetSubImage(area);
    const double seconds = SecondsOf(
        [&] { PaintSessionDrag(view.map, view.First(), [&](const c_PixelRect& changed) { view.RenderChanged(changed); }); });
    view.map.Paste(before, area.x, area.y);
    return seconds;
}

// The drag as the program paints it, recorded for undo; undone afterwards.
double RecordedDragSeconds(c_View& view)
{
    c_MapDocument document(view.map, NewBudget());
    const double seconds = SecondsOf(
        [&] { PaintSessionDrag(document, view.First(), [&](const c_PixelRect& changed) { view.RenderChanged(changed); }); });
    document.Undo();
    return seconds;
}

c_BrushTip TipOf(const wxImage& shape)
{
    c_PaintBrush brush;
    brush.type = BRUSH_TYPE_IMAGE;
    brush.imageSizeX = static_cast<std::uint32_t>(shape.GetWidth());
    brush.imageSizeY = static_cast<std::uint32_t>(shape.GetHeight());
    brush.hotspotX = brush.imageSizeX / 2;
    brush.hotspotY = brush.imageSizeY / 2;
    brush.image = shape;
    c_BrushTip tip;
    tip.SetColour(kSessionColour);
    tip.SetBrush(brush);
    return tip;
}

wxImage DiskShape(int side)
{
    wxImage shape(side, side, true);
    const double radius = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (std::hypot(x + 0.5 - radius, y + 0.5 - radius) <= radius)
                shape.SetRGB(x, y, 255, 255, 255);
    return shape;
}

// Every other pixel at random: a brush whose rows break into many runs.
wxImage SpeckledShape(int side)
{
    wxImage shape(side, side, true);
    std::mt19937 random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (random() % 2 == 0)
                shape.SetRGB(x, y, 255, 255, 255);
    return shape;
}

// One motion of 1000 pixels across the view (999 right, 500 down), as the
// canvas handles it: stamped at every pixel, recorded, the changed part of
// the view repainted. The stroke's first stamp and the undo are untimed.
double SegmentSeconds(c_View& view, const c_BrushTip& tip)
{
    c_MapDocument document(view.map, NewBudget());
    const c_PixelPoint from{view.firstColumn + 300, view.firstRow + 300};
    const c_PixelPoint to{from.x + 999, from.y + 500};
    document.StartStroke(tip, from);
    const double seconds = SecondsOf([&] { view.RenderChanged(document.ContinueStroke(tip, to)); });
    document.EndStroke();
    document.Undo();
    document.Undo();
    return seconds;
}

void MeasureFillUndo(const wxImage& pristine, wxImage& work, std::map<std::string, std::vector<double>>& figures)
{
    const std::size_t bytes = std::size_t(work.GetWidth()) * work.GetHeight() * 3;
    std::memcpy(work.GetData(), pristine.GetData(), bytes);
    figures["fill_plain"].push_back(SecondsOf([&] { FillBlackPixels(work, kFill[0], kFill[1], kFill[2]); }));
    std::memcpy(work.GetData(), pristine.GetData(), bytes);
    c_MapDocument document(work, NewBudget());
    figures["fill_recorded"].push_back(SecondsOf([&] { document.FloodFill(kFill); }));
    figures["fill_record_mib"].push_back(document.History().Bytes() / 1048576.0);
    figures["fill_undo"].push_back(SecondsOf([&] { document.Undo(); }));
    figures["fill_redo"].push_back(SecondsOf([&] { document.Redo(); }));
}
}

int StrokesCommand(int runs)
{
    c_View view(k16K);
    const wxImage pristine = MakeTestMap(k16K);
    wxImage work = WorkingCopy(pristine);
    const c_BrushTip builtIn = BuiltInBrushTip(kSessionColour);
    const c_BrushTip disk = TipOf(DiskShape(256));
    const c_BrushTip speckled = TipOf(SpeckledShape(256));
    std::map<std::string, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
    {
        figures["drag_plain"].push_back(PlainDragSeconds(view));
        figures["drag_recorded"].push_back(RecordedDragSeconds(view));
        figures["segment_builtin"].push_back(SegmentSeconds(view, builtIn));
        figures["segment_disk256"].push_back(SegmentSeconds(view, disk));
        figures["segment_speckled256"].push_back(SegmentSeconds(view, speckled));
        MeasureFillUndo(pristine, work, figures);
    }
    PrintMedians(figures);
    return 0;
}

// 100 strokes, each the session drag in another part of the map, all kept.
int HistoryMemoryCommand()
{
    auto budget = NewBudget();
    c_MapDocument document(WorkingCopy(MakeTestMap(k16K)), budget);
    int strokes = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column, ++strokes)
            PaintSessionDrag(document, wxPoint(column * 1450, row * 1500), [](const c_PixelRect&) {});
    int kept = 0;
    while (document.CanUndo())
    {
        document.Undo();
        ++kept;
    }
    PrintFigure("history_mib", budget->Used() / 1048576.0);
    PrintFigure("strokes", strokes);
    PrintFigure("strokes_kept", kept);
    return kept == strokes ? 0 : Fail("the history dropped strokes");
}
