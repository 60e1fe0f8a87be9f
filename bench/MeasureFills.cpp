// Bucket Fill and Replace Colour on a 16K map: a region of half the map, a
// region of 1000 pixels, and each fill's undo and redo. The map is made in
// memory, so the peak memory of the large fill can be read beside it.

#include "bench/Measure.h"
#include "document/HistoryBudget.h"
#include "document/MapDocument.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int k16K = 16384;
const unsigned char kWest[3] = {34, 139, 34};
const unsigned char kEast[3] = {237, 201, 175};
const unsigned char kIsland[3] = {90, 90, 200};
const unsigned char kPond[3] = {0, 100, 255};
const unsigned char kPaint[3] = {200, 30, 30};
// The 1000-pixel region, 40 x 25, in the eastern half.
const c_PixelRect kPond40x25{12000, 5000, 40, 25};

void PaintRect(wxImage& map, const c_PixelRect& rect, const unsigned char* rgb)
{
    map.SetRGB(wxRect(rect.x, rect.y, rect.width, rect.height), rgb[0], rgb[1], rgb[2]);
}

// A western half with a wavy border and square islands in it, which the
// fill must go around, and the pond in the east.
wxImage MakeHalvesMap()
{
    wxImage map(k16K, k16K, false);
    for (int y = 0; y < k16K; ++y)
    {
        const int border = k16K / 2 + static_cast<int>(600 * std::sin(y / 900.0));
        unsigned char* row = map.GetData() + std::size_t(y) * k16K * 3;
        for (int x = 0; x < k16K; ++x)
            std::memcpy(row + std::size_t(x) * 3, x < border ? kWest : kEast, 3);
    }
    for (int y = 400; y + 200 < k16K; y += 1024)
        for (int x = 400; x + 200 < k16K / 2 - 600; x += 1024)
            PaintRect(map, {x, y, 200, 200}, kIsland);
    PaintRect(map, kPond40x25, kPond);
    return map;
}

using Figures = std::map<std::string, std::vector<double>>;
using FillCall = c_ChangeOutcome (c_MapDocument::*)(c_PixelPoint, const unsigned char*, c_PixelRect&);

// One fill, its undo and its redo, timed; undone again, untimed, so that
// every run starts from the same map.
void MeasureFill(c_MapDocument& document, FillCall fill, c_PixelPoint seed, const std::string& name, Figures& figures)
{
    c_PixelRect changed;
    const double before = StatusMiB("VmRSS");
    ResetPeakMemory();
    figures[name].push_back(SecondsOf([&] { (document.*fill)(seed, kPaint, changed); }));
    figures[name + "_peak_mib"].push_back(StatusMiB("VmHWM") - before);
    figures[name + "_record_mib"].push_back(document.History().Bytes() / 1048576.0);
    figures[name + "_undo"].push_back(SecondsOf([&] { document.Undo(); }));
    figures[name + "_redo"].push_back(SecondsOf([&] { document.Redo(); }));
    document.Undo();
}
}

int FillsCommand(int runs)
{
    c_MapDocument document(MakeHalvesMap(), std::make_shared<c_HistoryBudget>());
    Figures figures;
    const c_PixelPoint west{100, 100};
    const c_PixelPoint pond{kPond40x25.x + 7, kPond40x25.y + 3};
    for (int run = 0; run < runs; ++run)
    {
        MeasureFill(document, &c_MapDocument::BucketFill, west, "bucket_half", figures);
        MeasureFill(document, &c_MapDocument::ReplaceColour, west, "replace", figures);
        // Small enough to be lost in a clock's noise once: many times.
        for (int i = 0; i < 100; ++i)
            MeasureFill(document, &c_MapDocument::BucketFill, pond, "bucket_1000", figures);
    }
    PrintMedians(figures);
    return 0;
}
