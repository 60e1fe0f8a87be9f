/*
 * Allocates a square image and zeroes it, handing a failed allocation back before its data is
 * touched.
 */
#include "raster/BlackMap.h"

#include "base/HugePages.h"

#include <cstring>

wxImage CreateBlackMap(int side)
{
    wxImage map = CreateLargeImage(side, side);
    if (!map.IsOk())
        return map;
    const std::size_t bytes = std::size_t(side) * std::size_t(side) * 3;
    std::memset(map.GetData(), 0, bytes);
    AskForHugePages(map.GetData(), bytes);
    return map;
}
