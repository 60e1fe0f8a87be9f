// One user's session on one map, in a process of its own so that its peak
// memory is its own: open, a drag with its repaints, a zoom change, Flood
// Fill, save. The GUI session (zp_gui_session) does the same through the
// real windows.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "raster/FillBlackPixels.h"
#include "raster/PngCodec.h"
#include "raster/ViewRenderer.h"

#include <sys/resource.h>

namespace
{
void PaintDrag(wxImage& map)
{
    PaintSessionDrag(map, [&](const c_PixelRect& changed) {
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
    PrintFigure("paint_seconds", SecondsOf([&] { PaintDrag(map); }));
    PrintFigure("fill_seconds", SecondsOf([&] {
        FillBlackPixels(map, kSessionColour.Red(), kSessionColour.Green(), kSessionColour.Blue());
    }));
    bool saved = false;
    PrintFigure("save_seconds", SecondsOf([&] { saved = EncodePng(map, path, error); }));
    PrintFigure("peak_mib", PeakMiB());
    return saved ? 0 : Fail(path + ": " + error);
}
