/*
 * Ties the scrolled window's cells to map pixels and carries out zooming, centring and partial
 * repaints. The zoom methods work out which cell should come first and hand it to ApplyLevel,
 * which sets the level, resizes the grid, scrolls and then tells listeners. Positions convert
 * through m_Level and FirstCell, so a pixel that must survive a zoom has to be read before
 * ApplyLevel runs. NoteViewMoves compares the visible part of the map with the last one noted and
 * announces a difference.
 */
#include "image/Canvas.h"

#include "image/ViewMovedEvent.h"

#include <algorithm>

wxDEFINE_EVENT(EVT_MAP_VIEW_MOVED, wxCommandEvent);
wxDEFINE_EVENT(EVT_MAP_ZOOMED, wxCommandEvent);
wxDEFINE_EVENT(EVT_MAP_BRUSH_CHANGED, wxCommandEvent);

namespace
{
// Rounds up, so a partly filled last block still gets a cell: 10 pixels in blocks of 4 make 3. It
// holds for values of 0 or more and a positive divisor.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}
}

// A row or column of the scrolled window is a cell: an image pixel, or a
// block of them below 1, which takes one screen pixel.
wxCoord c_Canvas::OnGetRowHeight(size_t) const
{
    return m_Level.Magnification();
}

wxCoord c_Canvas::OnGetColumnWidth(size_t) const
{
    return m_Level.Magnification();
}

c_PixelPoint c_Canvas::FirstCell() const
{
    const wxPosition first = GetVisibleBegin();
    return {static_cast<int>(first.GetColumn()), static_cast<int>(first.GetRow())};
}

void c_Canvas::SetZoom(int zoom)
{
    SetZoomLevel(c_ZoomLevel::Magnified(zoom));
}

void c_Canvas::SetZoomLevel(const c_ZoomLevel& level)
{
    const int oldSide = m_Level.BlockSide();
    const c_PixelPoint first = FirstCell();
    // Keeps the same map pixel at the top left: cell 10 in blocks of 4 is pixel 40, which is cell
    // 20 in blocks of 2.
    ApplyLevel(level, {first.x * oldSide / level.BlockSide(), first.y * oldSide / level.BlockSide()});
}

void c_Canvas::ZoomAround(const c_ZoomLevel& level, const wxPoint& clientPosition)
{
    // Taken while the old level still holds. The pixel then stays under the pointer: pixel 100 at
    // client x 40 and magnification 4 needs first cell 100 - 40 / 4 = 90. Near the map's edge the
    // result can be negative, which ApplyLevel raises to 0.
    const wxPoint pixel = ImagePixelAt(clientPosition);
    ApplyLevel(level, {pixel.x / level.BlockSide() - clientPosition.x / level.Magnification(),
                       pixel.y / level.BlockSide() - clientPosition.y / level.Magnification()});
}

void c_Canvas::ZoomIn()
{
    const wxSize client = GetClientSize();
    ZoomAround(m_Level.In(), wxPoint(client.x / 2, client.y / 2));
}

void c_Canvas::ZoomOut()
{
    const wxSize client = GetClientSize();
    ZoomAround(m_Level.Out(), wxPoint(client.x / 2, client.y / 2));
}

// The window's whole size, as the scroll bars go once the map fits.
void c_Canvas::ShowWholeMap()
{
    const wxSize size = GetSize();
    ApplyLevel(c_ZoomLevel::Fitting(m_ImageWidth, m_ImageHeight, size.x, size.y), {0, 0});
}

void c_Canvas::ApplyLevel(const c_ZoomLevel& level, c_PixelPoint firstCell)
{
    const bool changed = level != m_Level;
    // Set before the counts and the refreshes, since OnGetRowHeight and OnGetColumnWidth answer
    // from m_Level.
    m_Level = level;
    SetRowColumnCount(CeilDiv(m_ImageHeight, level.BlockSide()), CeilDiv(m_ImageWidth, level.BlockSide()));
    // Both scroll bars take the new row and column sizes.
    wxVarHScrollHelper::RefreshAll();
    wxVarVScrollHelper::RefreshAll();
    ScrollToRowColumn(std::max(0, firstCell.y), std::max(0, firstCell.x));
    Refresh();
    NoteViewMoves();
    UpdateOutline();
    // The same level still scrolls and repaints above, but is not announced as a zoom. The event
    // goes last, so its handlers find the new level and position in place.
    if (!changed)
        return;
    wxCommandEvent event(EVT_MAP_ZOOMED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

wxPoint c_Canvas::ImagePixelAt(const wxPoint& clientPosition) const
{
    const c_PixelPoint first = FirstCell();
    const int magnification = m_Level.Magnification();
    const int side = m_Level.BlockSide();
    // Takes the middle of the cell's block, held inside the map when the block is cut by its edge.
    // On a side of 22 with blocks of 4, cell 5 gives 22, cut to 21; cell 6 starts at 24, past the
    // map, and keeps 26 so that callers can tell it is outside.
    const auto along = [&](int client, int firstCell, int mapSide) {
        const int cell = client / magnification + firstCell;
        const int pixel = cell * side + side / 2;
        return cell * side < mapSide ? std::min(pixel, mapSide - 1) : pixel;
    };
    return wxPoint(along(clientPosition.x, first.x, m_ImageWidth), along(clientPosition.y, first.y, m_ImageHeight));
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
    const c_PixelPoint first = FirstCell();
    const int magnification = m_Level.Magnification();
    const int side = m_Level.BlockSide();
    const int left = rect.x / side;
    const int top = rect.y / side;
    // Rounds outwards to whole cells: pixels 5 to 8 in blocks of 4 touch cells 1 and 2, from 5 / 4
    // = 1 up to CeilDiv(9, 4) = 3.
    const wxRect area((left - first.x) * magnification, (top - first.y) * magnification,
                      (CeilDiv(rect.x + rect.width, side) - left) * magnification,
                      (CeilDiv(rect.y + rect.height, side) - top) * magnification);
    const wxRect visible = area.Intersect(wxRect(GetClientSize()));
    if (visible.IsEmpty())
        return;
    // Adds to what is already stale, so several edits before a repaint are kept together in one
    // rectangle.
    m_StaleView = m_StaleView.IsEmpty() ? visible : m_StaleView.Union(visible);
    RefreshView({visible.x, visible.y, visible.width, visible.height});
}

c_PixelRect c_Canvas::VisibleImageRect() const
{
    const c_PixelPoint first = FirstCell();
    const wxSize client = GetClientSize();
    const int magnification = m_Level.Magnification();
    const int side = m_Level.BlockSide();
    // A cell cut by the window's edge counts as visible. The intersection below takes off what
    // lies past the map.
    const int columns = CeilDiv(client.x, magnification);
    const int rows = CeilDiv(client.y, magnification);
    const c_PixelRect shown{first.x * side, first.y * side, columns * side, rows * side};
    return shown.Intersect({0, 0, m_ImageWidth, m_ImageHeight});
}

void c_Canvas::CentreOn(const wxPoint& pixel)
{
    const wxSize client = GetClientSize();
    const int side = m_Level.BlockSide();
    const int columns = std::max(1, client.x / m_Level.Magnification());
    const int rows = std::max(1, client.y / m_Level.Magnification());
    // Half a window before the pixel, kept within the map: 200 columns shown and pixel 150 give
    // 50, at most 512 - 200 = 312 on a map 512 wide. The inner max keeps the upper bound from
    // falling below 0 when the map is narrower than the window, as std::clamp needs ordered
    // bounds.
    const int column = std::clamp(pixel.x / side - columns / 2, 0, std::max(0, CeilDiv(m_ImageWidth, side) - columns));
    const int row = std::clamp(pixel.y / side - rows / 2, 0, std::max(0, CeilDiv(m_ImageHeight, side) - rows));
    ScrollToRowColumn(row, column);
    NoteViewMoves();
}

void c_Canvas::CentreOnAfterLayout(const wxPoint& pixel)
{
    CentreOn(pixel);
    // Kept for OnSize: a position worked out for the present client size is no longer central once
    // layout changes that size.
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
    // Comes before the early return: the pixel under a resting pointer is checked even when the
    // visible rectangle is the same.
    FollowStillPointer();
    const c_PixelRect view = VisibleImageRect();
    if (view == m_ViewRect)
        return;
    // Stored before the event goes out, so a handler that leads back here finds the view already
    // noted and does not send it again.
    m_ViewRect = view;
    wxCommandEvent event(EVT_MAP_VIEW_MOVED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
