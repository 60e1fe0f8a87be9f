#include "image/Canvas.h"

#include "image/ViewMovedEvent.h"

#include <algorithm>

wxDEFINE_EVENT(EVT_MAP_VIEW_MOVED, wxCommandEvent);

wxCoord c_Canvas::OnGetRowHeight(size_t) const
{
    return m_Zoom;
}

wxCoord c_Canvas::OnGetColumnWidth(size_t) const
{
    return m_Zoom;
}

void c_Canvas::SetZoom(int zoom)
{
    m_Zoom = std::max(1, zoom);
    // Both scroll bars take the new row and column sizes; the first visible
    // row and column stay where they are.
    wxVarHScrollHelper::RefreshAll();
    wxVarVScrollHelper::RefreshAll();
    Refresh();
    NoteViewMoves();
}

wxPoint c_Canvas::ImagePixelAt(const wxPoint& clientPosition) const
{
    const wxPosition first = GetVisibleBegin();
    return wxPoint(clientPosition.x / m_Zoom + static_cast<int>(first.GetColumn()),
                   clientPosition.y / m_Zoom + static_cast<int>(first.GetRow()));
}

c_PixelPoint c_Canvas::PixelUnder(const wxPoint& clientPosition) const
{
    const wxPoint pixel = ImagePixelAt(clientPosition);
    return {pixel.x, pixel.y};
}

void c_Canvas::RefreshImageRect(const c_PixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    const wxPosition first = GetVisibleBegin();
    const wxRect area((rect.x - static_cast<int>(first.GetColumn())) * m_Zoom,
                      (rect.y - static_cast<int>(first.GetRow())) * m_Zoom, rect.width * m_Zoom,
                      rect.height * m_Zoom);
    const wxRect visible = area.Intersect(wxRect(GetClientSize()));
    if (!visible.IsEmpty())
        RefreshRect(visible, false);
}

c_PixelRect c_Canvas::VisibleImageRect() const
{
    const wxPosition first = GetVisibleBegin();
    const wxSize client = GetClientSize();
    const int column = static_cast<int>(first.GetColumn());
    const int row = static_cast<int>(first.GetRow());
    const int columns = std::min((client.x + m_Zoom - 1) / m_Zoom, m_ImageWidth - column);
    const int rows = std::min((client.y + m_Zoom - 1) / m_Zoom, m_ImageHeight - row);
    if (columns <= 0 || rows <= 0)
        return {};
    return {column, row, columns, rows};
}

void c_Canvas::CentreOn(const wxPoint& pixel)
{
    const wxSize client = GetClientSize();
    const int columns = std::max(1, client.x / m_Zoom);
    const int rows = std::max(1, client.y / m_Zoom);
    const int column = std::clamp(pixel.x - columns / 2, 0, std::max(0, m_ImageWidth - columns));
    const int row = std::clamp(pixel.y - rows / 2, 0, std::max(0, m_ImageHeight - rows));
    ScrollToRowColumn(row, column);
    NoteViewMoves();
}

void c_Canvas::CentreOnAfterLayout(const wxPoint& pixel)
{
    CentreOn(pixel);
    m_CentreAfterLayout = pixel;
}

// The scroll helper has taken the new size by the time this runs.
void c_Canvas::OnSize(wxSizeEvent& event)
{
    if (m_CentreAfterLayout)
        CentreOn(*m_CentreAfterLayout);
    event.Skip();
}

void c_Canvas::NoteViewMoves()
{
    FollowStillPointer();
    const c_PixelRect view = VisibleImageRect();
    if (view == m_ViewRect)
        return;
    m_ViewRect = view;
    wxCommandEvent event(EVT_MAP_VIEW_MOVED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
