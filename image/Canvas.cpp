#include "image/Canvas.h"

#include "raster/BlackMap.h"
#include "raster/ViewRenderer.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
const char* const kCursorFile = "zone_painter_cursor.ico";
}

wxBEGIN_EVENT_TABLE(c_Canvas, wxHVScrolledWindow)
    EVT_PAINT(c_Canvas::OnPaint)
    EVT_ENTER_WINDOW(c_Canvas::OnEnterWindow)
    EVT_LEFT_DOWN(c_Canvas::OnLeftDown)
    EVT_MOTION(c_Canvas::OnMotion)
    EVT_MOUSEWHEEL(c_Canvas::OnMouseWheel)
wxEND_EVENT_TABLE()

c_Canvas::c_Canvas(wxWindow* parent, int side)
    : wxHVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_Image(std::make_unique<wxImage>(CreateBlackMap(side)))
{
    Init();
}

c_Canvas::c_Canvas(wxWindow* parent, const wxImage& image)
    : wxHVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_Image(std::make_unique<wxImage>(image))
{
    Init();
}

c_Canvas::~c_Canvas() = default;

void c_Canvas::Init()
{
    m_ImageWidth = m_Image->IsOk() ? m_Image->GetWidth() : 0;
    m_ImageHeight = m_Image->IsOk() ? m_Image->GetHeight() : 0;
    SetRowColumnCount(m_ImageHeight, m_ImageWidth);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

wxCoord c_Canvas::OnGetRowHeight(size_t) const
{
    return m_Zoom;
}

wxCoord c_Canvas::OnGetColumnWidth(size_t) const
{
    return m_Zoom;
}

wxColour c_Canvas::GetPaintColour() const
{
    return m_Colour.IsOk() ? m_Colour : *wxBLACK;
}

void c_Canvas::SetPaintColour(wxColour colour)
{
    if (!colour.IsOk())
        return;
    if (m_Brush.SetColour(colour))
        m_Colour = colour;
}

void c_Canvas::SetPaintBrush(c_PaintBrush brush)
{
    m_Brush.SetBrush(brush);
}

void c_Canvas::SetZoom(int zoom)
{
    m_Zoom = std::max(1, zoom);
    // Both scroll bars take the new row and column sizes; the first visible
    // row and column stay where they are.
    wxVarHScrollHelper::RefreshAll();
    wxVarVScrollHelper::RefreshAll();
    Refresh();
}

wxPoint c_Canvas::ImagePixelAt(const wxPoint& clientPosition) const
{
    const wxPosition first = GetVisibleBegin();
    return wxPoint(clientPosition.x / m_Zoom + static_cast<int>(first.GetColumn()),
                   clientPosition.y / m_Zoom + static_cast<int>(first.GetRow()));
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

// Only the damaged part of the view is rendered, so a repaint costs the same
// on a 16K map as on a 4K one.
void c_Canvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(GetClientSize()));
    if (!area.IsEmpty())
        OnDraw(dc, area);
}

void c_Canvas::OnDraw(wxDC& dc, const wxRect& area)
{
    const wxPosition first = GetVisibleBegin();
    const wxImage picture = RenderViewArea(*m_Image, static_cast<int>(first.GetColumn()),
                                           static_cast<int>(first.GetRow()), m_Zoom, area,
                                           GetBackgroundColour());
    dc.DrawBitmap(wxBitmap(picture), area.GetPosition(), false);
}

// A missing or unreadable cursor file just leaves the standard cursor; the
// check keeps wxWidgets from reporting it in a message box.
void c_Canvas::OnEnterWindow(wxMouseEvent&)
{
    if (!m_Cursor)
    {
        wxLogNull quiet;
        m_Cursor = wxFileExists(kCursorFile)
            ? std::make_unique<wxCursor>(wxString(kCursorFile), wxBITMAP_TYPE_ICO, 16, 16)
            : std::make_unique<wxCursor>();
    }
    if (m_Cursor->IsOk())
        SetCursor(*m_Cursor);
}

void c_Canvas::StampAt(const wxPoint& clientPosition)
{
    const wxPoint pixel = ImagePixelAt(clientPosition);
    RefreshImageRect(m_Brush.StampAt(*m_Image, pixel.x, pixel.y));
}

void c_Canvas::OnLeftDown(wxMouseEvent& event)
{
    StampAt(event.GetPosition());
    event.Skip();
}

void c_Canvas::OnMotion(wxMouseEvent& event)
{
    if (!event.Dragging())
        return;
    StampAt(event.GetPosition());
    event.Skip();
}

void c_Canvas::OnMouseWheel(wxMouseEvent& event)
{
    m_Brush.Turn(event.GetWheelRotation() > 0 ? 1 : -1);
    event.Skip();
}
