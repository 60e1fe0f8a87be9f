// One user's session on one map, in a process of its own so that its peak
// memory is its own: open, a drag with its repaints, a zoom change, Flood
// Fill, save, each change recorded for undo as the program records it. The
// GUI session (zp_gui_session) does the same through the real windows.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
#include "png/PngCodec.h"
#include "raster/ViewRenderer.h"

#include <sys/resource.h>

namespace
{
void PaintDrag(c_MapDocument& document)
{
    const wxImage& map = document.Image();
    PaintSessionDrag(document, wxPoint(0, 0), [&](const c_PixelRect& changed) {
        const wxRect area = wxRect(changed.x, changed.y, changed.width, changed.height).Intersect(kViewArea);
        if (!area.IsEmpty())
            RenderViewArea(map, 0, 0, 1, area, *wxWHITE);
    });
    RenderViewArea(map, 0, 0, 4, kViewArea, *wxWHITE);
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
}

int SessionCommand(const std::string& source, const std::string& path)
{
    wxImage map;
    std::string error;
    bool opened = false;
    PrintFigure("open_seconds", SecondsOf([&] { opened = DecodePng(source, map, error); }));
    if (!opened)
        return Fail("cannot open " + source + ": " + error);
    c_MapDocument document(std::move(map), std::make_shared<c_HistoryBudget>());
    PrintFigure("paint_seconds", SecondsOf([&] { PaintDrag(document); }));
    const unsigned char colour[] = {kSessionColour.Red(), kSessionColour.Green(), kSessionColour.Blue()};
    PrintFigure("fill_seconds", SecondsOf([&] { document.FloodFill(colour); }));
    bool saved = false;
    PrintFigure("save_seconds", SecondsOf([&] { saved = EncodePng(document.Image(), path, error); }));
    PrintFigure("history_mib", document.History().Budget().Used() / 1048576.0);
    PrintFigure("peak_mib", PeakMiB());
    return saved ? 0 : Fail(path + ": " + error);
}
