#include "image/Canvas.h"

#include "raster/ViewRenderer.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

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
    return {GetVisibleBegin(), m_Level, GetClientSize(), GetBackgroundColour()};
}

void c_Canvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    m_LastView = wxNullBitmap;
    wxHVScrolledWindow::Refresh(eraseBackground, rect);
}

void c_Canvas::RefreshView(const c_PixelRect& viewArea)
{
    if (viewArea.IsEmpty())
        return;
    const wxRect area(viewArea.x, viewArea.y, viewArea.width, viewArea.height);
    wxHVScrolledWindow::Refresh(false, &area);
}

void c_Canvas::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    if (m_Outline.bounds.IsEmpty())
    {
        m_LastView = wxNullBitmap;
        wxHVScrolledWindow::ScrollWindow(dx, dy, rect);
        return;
    }
    Refresh(false);
    UpdateOutline();
}

wxImage c_Canvas::RenderArea(const c_ViewKey& key, const wxRect& area)
{
    const int column = static_cast<int>(key.first.GetColumn());
    const int row = static_cast<int>(key.first.GetRow());
    wxImage view = key.zoom.IsReduced()
                       ? m_Reduced.Render(m_Document.Image(), key.zoom.BlockSide(), column, row, area, key.background)
                       : RenderViewArea(m_Document.Image(), column, row, key.zoom.Magnification(), area, key.background);
    ApplyDisplayOptions(view, area, ViewCellsOf(key), m_Document.Image(), m_Display);
    if (m_Shading && view.IsOk())
        m_Shading(view, area, column, row, key.zoom);
    return view;
}

void c_Canvas::SetViewShading(ViewShading shading)
{
    m_Shading = std::move(shading);
    Refresh(false);
}

// The paint DC is clipped to the damaged area, so drawing the kept view
// whole copies only that area. The view is kept whole while an outline
// follows the pointer, so that each move of it costs only a copy.
void c_Canvas::OnDraw(wxDC& dc, const wxRect& area)
{
    const c_ViewKey key = CurrentViewKey();
    if (!m_LastView.IsOk() || !(key == m_LastViewKey))
    {
        m_LastView = wxNullBitmap;
        m_StaleView = wxRect();
        const wxRect whole(key.size);
        if (area != whole && m_Outline.bounds.IsEmpty())
        {
            dc.DrawBitmap(wxBitmap(RenderArea(key, area)), area.GetPosition(), false);
            return;
        }
        m_LastView = wxBitmap(RenderArea(key, whole));
        m_LastViewKey = key;
    }
    UpdateKeptView(key);
    dc.DrawBitmap(m_LastView, 0, 0, false);
    DrawOutline(dc);
}

void c_Canvas::UpdateKeptView(const c_ViewKey& key)
{
    const wxRect stale = m_StaleView.Intersect(wxRect(key.size));
    m_StaleView = wxRect();
    if (stale.IsEmpty())
        return;
    wxMemoryDC kept(m_LastView);
    kept.DrawBitmap(wxBitmap(RenderArea(key, stale)), stale.GetPosition(), false);
}

void c_Canvas::DrawOutline(wxDC& dc) const
{
    if (m_Outline.bounds.IsEmpty())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    const auto draw = [&dc](const std::vector<c_PixelRect>& lines) {
        for (const c_PixelRect& line : lines)
            dc.DrawRectangle(line.x, line.y, line.width, line.height);
    };
    dc.SetBrush(*wxBLACK_BRUSH);
    draw(m_Outline.dark);
    dc.SetBrush(*wxWHITE_BRUSH);
    draw(m_Outline.light);
}
