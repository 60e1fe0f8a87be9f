// Paint bar file load, with two loadable brushes its lines can name, and the
// save of whatever bar that gives.
#include "brushes/PaintBrushList.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    WriteFixtureFile("pic.png", SmallPngPicture());
    WriteFixtureFile("pts.txt", "0,0\n1,2\n");
    WriteFixtureFile("a.tbr", "[DESCRIPTION] a\n[TYPE] 1\n[DATA_FILENAME] pic.png\n[IMAGESIZE_X] 4\n"
                              "[IMAGESIZE_Y] 3\n[HOTSPOT_X] 1\n[HOTSPOT_Y] 1\n[RESERVED] \n");
    WriteFixtureFile("b.tbr", "[DESCRIPTION] b\n[TYPE] 2\n[DATA_FILENAME] pts.txt\n[IMAGESIZE_X] 4\n"
                              "[IMAGESIZE_Y] 4\n[HOTSPOT_X] 0\n[HOTSPOT_Y] 0\n[RESERVED] \n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    WriteInputFile("in.toolbar", data, size);
    c_PaintBrushList list;
    // A readable file is read to its end whatever its lines hold.
    if (!list.LoadPaintBar("in.toolbar"))
        std::abort();
    std::string error;
    if (!list.SavePaintBar("out.toolbar", error))
        std::abort();
    return 0;
}
