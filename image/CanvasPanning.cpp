/*
 * Moves the view at an unchanged zoom, by hand drag, by tenths of the window or back to the top
 * left. StartHandDrag notes where the pointer and the view were, ContinueHandDrag works from those
 * notes, and both tell the caller whether they took the pointer.
 */
#include "image/Canvas.h"

#include <wx/utils.h>

#include <algorithm>

// Space is read from the keyboard's state when the button goes down, so
// that a Space held before the pointer came over the map counts too.
bool c_Canvas::StartHandDrag(const wxPoint& position)
{
    if (!wxGetKeyState(WXK_SPACE))
        return false;
    m_HandDrag = true;
    m_HandStart = position;
    m_HandFirstCell = FirstCell();
    SetCursor(wxCursor(wxCURSOR_HAND));
    return true;
}

bool c_Canvas::ContinueHandDrag(const wxPoint& position)
{
    if (!m_HandDrag)
        return false;
    const int magnification = m_Level.Magnification();
    // Measured from the drag's start, not the last motion, so division remainders don't add up: 9
    // pixels right at magnification 4 from cell 10 gives 10 - 9 / 4 = 8.
    const int column = m_HandFirstCell.x - (position.x - m_HandStart.x) / magnification;
    const int row = m_HandFirstCell.y - (position.y - m_HandStart.y) / magnification;
    ScrollToRowColumn(std::max(0, row), std::max(0, column));
    return true;
}

void c_Canvas::EndHandDrag()
{
    if (!m_HandDrag)
        return;
    m_HandDrag = false;
    ShowToolCursor();
}

void c_Canvas::MoveViewByTenth(int dx, int dy)
{
    const wxSize client = GetClientSize();
    const int magnification = m_Level.Magnification();
    // At least one cell, or a high zoom would not move: 300 / 32 / 10 is 0.
    const int columns = std::max(1, client.x / magnification / 10);
    const int rows = std::max(1, client.y / magnification / 10);
    const c_PixelPoint first = FirstCell();
    ScrollToRowColumn(std::max(0, first.y + dy * rows), std::max(0, first.x + dx * columns));
}

void c_Canvas::ShowTopLeft()
{
    ScrollToRowColumn(0, 0);
}
