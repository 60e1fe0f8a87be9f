/*
 * Walks the pixels of a rendered area in step with the map cells they show and greys those whose
 * cell has no changed bit. The pointer into view is not realigned at a row's end, so view must be
 * exactly as wide as area.
 */
#include "raster/ChangeShading.h"

#include <vector>

void DimUnchanged(wxImage& view, const wxRect& area, int firstColumn, int firstRow, const c_ZoomLevel& zoom,
                  const c_ChangeMask& changed)
{
    const int magnification = zoom.Magnification();
    const int block = zoom.BlockSide();
    const long width = changed.Width();
    const long height = changed.Height();
    // The map cell of each view column of the area, or -1 beyond the map.
    std::vector<long> cellOfColumn(area.width);
    for (int i = 0; i < area.width; ++i)
    {
        // At magnification 4, view column 9 shows cell firstColumn + 2.
        const long cell = firstColumn + (area.x + i) / magnification;
        cellOfColumn[i] = cell * block < width ? cell : -1;
    }
    unsigned char* pixel = view.GetData();
    for (int j = 0; j < area.height; ++j)
    {
        const long row = firstRow + (area.y + j) / magnification;
        for (int i = 0; i < area.width; ++i, pixel += 3)
        {
            const long column = cellOfColumn[i];
            if (column < 0 || row * block >= height)
                continue;
            const bool isChanged = block == 1 ? changed.Test(column, row)
                                              : changed.AnyInBlock(column * block, row * block, block);
            if (isChanged)
                continue;
            // 0 becomes 85 and 255 becomes 170, so contrast shrinks to a third.
            pixel[0] = DimmedChannel(pixel[0]);
            pixel[1] = DimmedChannel(pixel[1]);
            pixel[2] = DimmedChannel(pixel[2]);
        }
    }
}
