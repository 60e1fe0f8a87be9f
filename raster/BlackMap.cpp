#include "raster/BlackMap.h"

#include "raster/BufferPages.h"

#include <cstring>
#include <new>

wxImage CreateBlackMap(int side)
{
    wxImage map;
    try
    {
        if (!map.Create(side, side, false))
            return wxImage();
    }
    catch (const std::bad_alloc&)
    {
        return wxImage();
    }
    const std::size_t bytes = std::size_t(side) * std::size_t(side) * 3;
    AskForHugePages(map.GetData(), bytes);
    std::memset(map.GetData(), 0, bytes);
    return map;
}
