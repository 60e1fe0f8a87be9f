#pragma once

#include "brushes/BrushTip.h"
#include "image/CanvasTool.h"

#include <vector>

// Tools that lay down a shape in the paint colour as one step; while it is
// drawn, the outline shows the pixels it will paint.
class c_ShapeTool : public c_CanvasTool
{
public:
    c_ShapeTool(c_MapDocument& document, const c_BrushTip& brush);
    const wxCursor& Cursor() override { return m_Cursor; }
    bool ShowsBrushOutline() const override { return true; }

protected:
    // Gives the spans the paint colour; nothing without one.
    void Paint(const c_RowSpans& spans);
    int MapWidth() const { return m_Document.Image().GetWidth(); }
    int MapHeight() const { return m_Document.Image().GetHeight(); }

private:
    c_MapDocument& m_Document;
    const c_BrushTip& m_Brush;
    wxCursor m_Cursor;
};

// Rectangle and Ellipse: dragged from corner to corner; Shift makes a
// square or a circle.
class c_CornerShapeTool : public c_ShapeTool
{
public:
    using c_ShapeTool::c_ShapeTool;
    void Press(c_PixelPoint pixel, bool shift) override;
    void Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool shift) override;
    void Release() override;
    void Cancel() override { m_Pressed = false; }
    c_RowSpans Preview(c_PixelPoint pixel, int width, int height) const override;

protected:
    virtual c_RowSpans SpansOf(c_PixelPoint a, c_PixelPoint b, int width, int height) const = 0;

private:
    bool m_Pressed = false;
    c_PixelPoint m_Anchor;
    c_PixelPoint m_Corner;
};

class c_RectangleTool : public c_CornerShapeTool
{
public:
    using c_CornerShapeTool::c_CornerShapeTool;

protected:
    c_RowSpans SpansOf(c_PixelPoint a, c_PixelPoint b, int width, int height) const override;
};

class c_EllipseTool : public c_CornerShapeTool
{
public:
    using c_CornerShapeTool::c_CornerShapeTool;

protected:
    c_RowSpans SpansOf(c_PixelPoint a, c_PixelPoint b, int width, int height) const override;
};

// Each click adds a corner; a double-click or Enter closes the polygon,
// Backspace takes the last corner back, Escape drops it.
class c_PolygonTool : public c_ShapeTool
{
public:
    using c_ShapeTool::c_ShapeTool;
    void Press(c_PixelPoint pixel, bool shift) override;
    void Drag(c_PixelPoint, bool, bool) override {}
    void Release() override {}
    void DoubleClick(c_PixelPoint pixel) override;
    bool Key(int keyCode) override;
    void Cancel() override { m_Corners.clear(); }
    c_RowSpans Preview(c_PixelPoint pixel, int width, int height) const override;

private:
    void Close();
    std::vector<c_PixelPoint> m_Corners;
};

// The drag's path, closed from its end to its start.
class c_LassoTool : public c_ShapeTool
{
public:
    using c_ShapeTool::c_ShapeTool;
    void Press(c_PixelPoint pixel, bool shift) override;
    void Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool shift) override;
    void Release() override;
    void Cancel() override { m_Path.clear(); }
    c_RowSpans Preview(c_PixelPoint pixel, int width, int height) const override;

private:
    std::vector<c_PixelPoint> m_Path;
};
