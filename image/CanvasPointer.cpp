#include "image/Canvas.h"

#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
constexpr const char* kCursorFile = "zone_painter_cursor.ico";
}

wxDEFINE_EVENT(EVT_MAP_POINTER, c_PointerEvent);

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

void c_Canvas::OnLeaveWindow(wxMouseEvent& event)
{
    MoveOutline(event.GetPosition(), false);
    ShowPointer({}, false);
    event.Skip();
}

// Only a move onto another map pixel is told, so a slow move at a high zoom
// costs nothing.
void c_Canvas::ShowPointer(c_PixelPoint pixel, bool onCanvas)
{
    const bool onMap = onCanvas && pixel.x >= 0 && pixel.y >= 0 && pixel.x < m_ImageWidth && pixel.y < m_ImageHeight;
    if (onMap == m_PointerOnMap && (!onMap || pixel == m_PointerPixel))
        return;
    m_PointerOnMap = onMap;
    m_PointerPixel = pixel;
    SendPointer();
}

void c_Canvas::SendPointer()
{
    c_PointerEvent event(EVT_MAP_POINTER, GetId(), m_PointerPixel, m_PointerOnMap);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
