#include "raster/BlackMap.h"

#include "raster/HugePages.h"

#include <cstring>

wxImage CreateBlackMap(int side)
{
    wxImage map = CreateLargeImage(side, side);
    if (map.IsOk())
        std::memset(map.GetData(), 0, std::size_t(side) * std::size_t(side) * 3);
    return map;
}
