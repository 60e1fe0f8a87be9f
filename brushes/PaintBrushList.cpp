#include "brushes/PaintBrushList.h"

#include <wx/gdicmn.h>

c_PaintBrush c_PaintBrushList::GetBrush(std::uint32_t index) const
{
    if (index >= brushes.size())
        return c_PaintBrush();
    return brushes[index];
}

c_PaintBrush MakeBuiltInBrush()
{
    wxImage image(64, 64, true);
    // 40 x 40 rather than the 16 x 16 of the name, so the square reaches the
    // image's edges and covers the hotspot.
    image.SetRGB(wxRect(24, 24, 40, 40), 255, 255, 255);

    c_PaintBrush brush;
    brush.description = "16 x 16 Pixel Solid Colour";
    brush.type = BRUSH_TYPE_IMAGE;
    brush.imageSizeX = 64;
    brush.imageSizeY = 64;
    brush.hotspotX = 32;
    brush.hotspotY = 32;
    brush.image = image;
    return brush;
}
