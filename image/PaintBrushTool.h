#pragma once

#include "brushes/BrushTip.h"
#include "image/CanvasTool.h"

// Stamps the brush: a press starts a stroke, each drag joins the stamps from
// the last one, a release ends the stroke as one step.
class c_PaintBrushTool : public c_CanvasTool
{
public:
    c_PaintBrushTool(c_MapDocument& document, const c_BrushTip& brush) : m_Document(document), m_Brush(brush) {}

    void Press(c_PixelPoint pixel) override;
    void Drag(c_PixelPoint pixel, bool leftHeldSincePress) override;
    void Release() override;
    // The cursor file's, read when first asked for; the standard cursor
    // when the file is missing or unreadable.
    const wxCursor& Cursor() override;
    bool ShowsBrushOutline() const override { return true; }

private:
    c_MapDocument& m_Document;
    const c_BrushTip& m_Brush;
    wxCursor m_Cursor;
    bool m_CursorRead = false;
};
