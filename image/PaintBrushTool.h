#pragma once

#include "brushes/BrushTip.h"
#include "image/CanvasTool.h"

// Stamps the brush: a press starts a stroke, each drag joins the stamps from
// the last one, a release ends the stroke as one step. Shift+press begins
// the stroke with a straight line from the last pixel stamped on the map.
// As an eraser it paints Unpainted with the brush's shape.
class c_PaintBrushTool : public c_CanvasTool
{
public:
    c_PaintBrushTool(c_MapDocument& document, const c_BrushTip& brush, c_StrokePaint paint = c_StrokePaint::Colour)
        : m_Document(document), m_Brush(brush), m_Paint(paint)
    {
    }

    void Press(c_PixelPoint pixel, bool shift) override;
    void Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool shift) override;
    void Release() override;
    // The cursor file's, read when first asked for; the standard cursor
    // when the file is missing or unreadable.
    const wxCursor& Cursor() override;
    bool ShowsBrushOutline() const override { return true; }
    c_RowSpans Preview(c_PixelPoint pixel, int width, int height) const override;

private:
    c_MapDocument& m_Document;
    const c_BrushTip& m_Brush;
    const c_StrokePaint m_Paint;
    wxCursor m_Cursor;
    bool m_CursorRead = false;
};
