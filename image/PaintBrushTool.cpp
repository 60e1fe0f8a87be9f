#include "image/PaintBrushTool.h"

#include <wx/filefn.h>
#include <wx/log.h>

namespace
{
constexpr const char* kCursorFile = "zone_painter_cursor.ico";
}

void c_PaintBrushTool::Press(c_PixelPoint pixel, bool shift)
{
    if (shift)
        m_Document.StartLineStroke(m_Brush, pixel, m_Paint);
    else
        m_Document.StartStroke(m_Brush, pixel, m_Paint);
}

// A drag that began elsewhere or with another button stamps only where it is.
void c_PaintBrushTool::Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool)
{
    if (leftHeldSincePress)
        m_Document.ContinueStroke(m_Brush, pixel, m_Paint);
    else
        m_Document.StampAlone(m_Brush, pixel, m_Paint);
}

// A brush without a colour paints nothing, an eraser always paints.
c_RowSpans c_PaintBrushTool::Preview(c_PixelPoint pixel, int width, int height) const
{
    if (m_Paint == c_StrokePaint::Erase)
        return m_Brush.SweepShape(pixel, pixel, true, width, height);
    return m_Brush.SweepLine(pixel, pixel, true, width, height);
}

void c_PaintBrushTool::Release()
{
    m_Document.EndStroke();
}

// The check keeps wxWidgets from reporting a missing file in a message box.
const wxCursor& c_PaintBrushTool::Cursor()
{
    if (!m_CursorRead)
    {
        m_CursorRead = true;
        wxLogNull quiet;
        if (wxFileExists(kCursorFile))
            m_Cursor = wxCursor(wxString(kCursorFile), wxBITMAP_TYPE_ICO, 16, 16);
    }
    return m_Cursor;
}
