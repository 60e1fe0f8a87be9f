#include "image/Canvas.h"

wxDEFINE_EVENT(EVT_MAP_POINTER, c_PointerEvent);
wxDEFINE_EVENT(EVT_MAP_PICK, c_PointerEvent);

// The Paint Brush's cursor is read from its file when the pointer first
// comes over the canvas; the tool chosen later shows its own at once.
void c_Canvas::OnEnterWindow(wxMouseEvent&)
{
    ShowToolCursor();
}

// A tool without a cursor of its own shows the standard one.
void c_Canvas::ShowToolCursor()
{
    const wxCursor& cursor = m_Tool->Cursor();
    SetCursor(cursor.IsOk() ? cursor : wxNullCursor);
}

void c_Canvas::OnLeaveWindow(wxMouseEvent& event)
{
    PointerGone();
    event.Skip();
}

void c_Canvas::PointerGone()
{
    m_PointerOnCanvas = false;
    MoveOutline(m_OutlinePosition, false);
    ShowPointer({}, false);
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

void c_Canvas::FollowStillPointer()
{
    if (m_PointerOnCanvas)
        ShowPointer(PixelUnder(m_PointerPosition), true);
}

void c_Canvas::SendPick(c_PixelPoint pixel)
{
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= m_ImageWidth || pixel.y >= m_ImageHeight)
        return;
    c_PointerEvent event(EVT_MAP_PICK, GetId(), pixel, true);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
