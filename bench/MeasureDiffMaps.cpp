// Versions of the test map for the command-line comparison.
#include "bench/Measure.h"
#include "bench/TestMap.h"

#include "png/PngCodec.h"

#include <wx/image.h>

namespace
{
bool Save(const wxImage& map, const std::string& path)
{
    std::string error;
    if (EncodePng(map, path, error))
        return true;
    Fail(path + ": " + error);
    return false;
}
}

// A few strokes: the measured session's drag, three times in three places.
// Half the map replaced: every pixel of its top half changed to another
// colour, as a big recolouring does.
int MakeDiffMapsCommand(int side, const std::string& strokesPath, const std::string& replacedPath)
{
    wxImage map = WorkingCopy(MakeTestMap(side));
    for (const wxPoint first : {wxPoint(0, 0), wxPoint(side / 2, side / 3), wxPoint(side / 5, side * 3 / 4)})
        PaintSessionDrag(map, first, [](const c_PixelRect&) {});
    if (!Save(map, strokesPath))
        return 1;
    map = MakeTestMap(side);
    unsigned char* pixel = map.GetData();
    for (std::size_t i = 0, count = std::size_t(side) * side / 2; i < count; ++i, pixel += 3)
    {
        pixel[0] = static_cast<unsigned char>(pixel[0] + 40);
        std::swap(pixel[1], pixel[2]);
    }
    return Save(map, replacedPath) ? 0 : 1;
}
