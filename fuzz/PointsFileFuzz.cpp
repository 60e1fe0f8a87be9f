// Points file of a point brush: the load through a fixed text brush file,
// the check a save makes before replacing such a file, and the write and
// read back of every set of points that loaded.
#include "brushes/PaintBrushList.h"
#include "brushes/PointsFile.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <fstream>

namespace
{
constexpr std::uint32_t kBrushSide = 1000;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    WriteFixtureFile("p.tbr", "[TYPE] 2\n[DATA_FILENAME] pts.txt\n[IMAGESIZE_X] " + std::to_string(kBrushSide)
                                  + "\n[IMAGESIZE_Y] " + std::to_string(kBrushSide) + "\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    WriteInputFile("pts.txt", data, size);
    IsPointsFile("pts.txt");
    c_PaintBrushList list;
    if (!list.LoadTextBrush("p.tbr"))
        return 0;
    const std::vector<c_BrushPoint>& points = list.brushes.at(0).points;
    for (const c_BrushPoint& point : points)
    {
        if (point.x < 0 || point.y < 0 || std::uint32_t(point.x) > kBrushSide || std::uint32_t(point.y) > kBrushSide)
            std::abort();
    }

    c_SafeFileWriter out("out.txt");
    std::size_t written = 0;
    if (!WritePoints(out, points, written) || !out.Commit() || written != points.size() || !IsPointsFile("out.txt"))
        std::abort();
    c_BrushLog log;
    std::ifstream in("out.txt", std::ios::binary);
    std::vector<c_BrushPoint> reread;
    if (!ReadPoints(in, kBrushSide, kBrushSide, log, reread) || reread != points)
        std::abort();
    return 0;
}
