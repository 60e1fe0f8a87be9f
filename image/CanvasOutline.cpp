#include "image/Canvas.h"

namespace
{
bool SameOutline(const c_BrushOutline& a, const c_BrushOutline& b)
{
    return a.bounds == b.bounds && a.dark == b.dark && a.light == b.light;
}
}

void c_Canvas::ShowBrushOutline(bool show)
{
    m_OutlineWanted = show;
    UpdateOutline();
}

void c_Canvas::MoveOutline(const wxPoint& clientPosition, bool onCanvas)
{
    m_OutlinePosition = clientPosition;
    m_OutlineOnCanvas = onCanvas;
    UpdateOutline();
}

// Only the view pixels under the old and the new outline are drawn again,
// from the kept view: a move costs the same at every zoom level. The pointer
// may have stayed while the view moved under it.
void c_Canvas::UpdateOutline()
{
    c_BrushOutline outline;
    if (m_OutlineWanted && m_OutlineOnCanvas)
    {
        const wxSize view = GetClientSize();
        const c_PixelPoint pixel = PixelUnder(m_OutlinePosition);
        const c_RowSpans painted = m_Tool->Preview(pixel, m_ImageWidth, m_ImageHeight);
        outline = OutlineOf(painted, pixel, m_Level, FirstCell(), view.x, view.y);
    }
    if (SameOutline(outline, m_Outline))
        return;
    RefreshView(m_Outline.bounds);
    RefreshView(outline.bounds);
    m_Outline = std::move(outline);
}
