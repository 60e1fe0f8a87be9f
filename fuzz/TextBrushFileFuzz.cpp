// Text brush file load. Its data file names a fixture picture or points file,
// or whatever the input says; the brush is only read, never saved, so a
// fuzzed name can never make the target write outside its folder.
#include "brushes/PaintBrushList.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    WriteFixtureFile("pic.png", SmallPngPicture());
    WriteFixtureFile("pts.txt", "0,0\n1,2\n3,1\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    WriteInputFile("in.tbr", data, size);
    // A fresh list each time: the scratch brush would carry one input's
    // values into the next and make a finding impossible to replay.
    c_PaintBrushList list;
    const bool loaded = list.LoadTextBrush("in.tbr");
    if (list.Count() != (loaded ? 1u : 0u))
        std::abort();
    if (loaded)
    {
        const c_PaintBrush& brush = list.brushes[0];
        const bool imageBrush = brush.type == BRUSH_TYPE_IMAGE && brush.image.IsOk();
        const bool pointBrush = brush.type == BRUSH_TYPE_POINTS
            && brush.pointCount == static_cast<std::int32_t>(brush.points.size());
        if (!imageBrush && !pointBrush)
            std::abort();
    }
    return 0;
}
