/*
 * Redraws the view when its display options change, gives the drawing code its cell geometry and
 * reports the map pixel under the pointer.
 */
#include "image/Canvas.h"

void c_Canvas::SetDisplayOptions(const c_DisplayOptions& options)
{
    m_Display = options;
    Refresh(false);
}

c_ViewCells c_Canvas::ViewCellsOf(const c_ViewKey& key) const
{
    return {key.zoom.Magnification(), key.zoom.BlockSide(), static_cast<int>(key.first.GetColumn()),
            static_cast<int>(key.first.GetRow())};
}

std::optional<c_PixelPoint> c_Canvas::PixelUnderPointer() const
{
    if (!m_PointerOnMap)
        return std::nullopt;
    return m_PointerPixel;
}
