#include "image/Canvas.h"

#include "raster/ViewRenderer.h"

#include <wx/dcclient.h>

// Only the damaged part of the view is rendered, so a repaint costs the same
// on a 16K map as on a 4K one.
void c_Canvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(GetClientSize()));
    if (!area.IsEmpty())
        OnDraw(dc, area);
    m_CentreAfterLayout.reset();
    // Scroll bars, the wheel and resizing all end in a repaint.
    NoteViewMoves();
}

c_Canvas::c_ViewKey c_Canvas::CurrentViewKey() const
{
    return {GetVisibleBegin(), m_Zoom, GetClientSize(), GetBackgroundColour()};
}

void c_Canvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    m_LastView = wxNullBitmap;
    wxHVScrolledWindow::Refresh(eraseBackground, rect);
}

// The paint DC is clipped to the damaged area, so drawing the kept view
// whole copies only that area.
void c_Canvas::OnDraw(wxDC& dc, const wxRect& area)
{
    const c_ViewKey key = CurrentViewKey();
    if (m_LastView.IsOk() && key == m_LastViewKey)
    {
        dc.DrawBitmap(m_LastView, 0, 0, false);
        return;
    }
    m_LastView = wxNullBitmap;
    const wxImage picture = RenderViewArea(m_Document.Image(), static_cast<int>(key.first.GetColumn()),
                                           static_cast<int>(key.first.GetRow()), m_Zoom, area, key.background);
    const wxBitmap view(picture);
    dc.DrawBitmap(view, area.GetPosition(), false);
    if (area == wxRect(key.size))
    {
        m_LastView = view;
        m_LastViewKey = key;
    }
}
