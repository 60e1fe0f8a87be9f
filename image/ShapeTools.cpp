/*
 * Turns presses, drags, clicks and keys into corner points, and those into row spans that are
 * painted in one FillSpans call. Each tool gathers its points as the pointer moves or clicks, and
 * its Preview runs the same span function over them without changing the map. Finishing a shape
 * resets the tool's state and hands the spans to Paint, which looks up the brush colour only then.
 */
#include "image/ShapeTools.h"

#include "raster/PackedColour.h"
#include "raster/ShapeSpans.h"

#include <wx/utils.h>

c_ShapeTool::c_ShapeTool(c_MapDocument& document, const c_BrushTip& brush)
    : m_Document(document), m_Brush(brush), m_Cursor(wxCURSOR_CROSS)
{
}

// With no colour chosen yet a shape paints nothing, as the brush.
void c_ShapeTool::Paint(const c_RowSpans& spans)
{
    const std::uint32_t colour = PackedColourOf(m_Brush.Colour());
    // Packed black is what counts as no colour, so a shape is never painted in it.
    if (colour == kPackedBlack || spans.empty())
        return;
    const unsigned char rgb[] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    wxBusyCursor busy;
    m_Document.FillSpans(spans, rgb);
}

void c_CornerShapeTool::Press(c_PixelPoint pixel, bool)
{
    m_Pressed = true;
    // Both ends start on the pressed pixel, so a click without a drag gives a shape from that
    // pixel to itself.
    m_Anchor = pixel;
    m_Corner = pixel;
}

void c_CornerShapeTool::Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool shift)
{
    if (!m_Pressed || !leftHeldSincePress)
        return;
    m_Corner = shift ? SquareCorner(m_Anchor, pixel) : pixel;
}

void c_CornerShapeTool::Release()
{
    // Cancel during the drag clears m_Pressed, and the release that follows then paints nothing.
    if (!m_Pressed)
        return;
    m_Pressed = false;
    Paint(SpansOf(m_Anchor, m_Corner, MapWidth(), MapHeight()));
}

c_RowSpans c_CornerShapeTool::Preview(c_PixelPoint, int width, int height) const
{
    return m_Pressed ? SpansOf(m_Anchor, m_Corner, width, height) : c_RowSpans();
}

c_RowSpans c_RectangleTool::SpansOf(c_PixelPoint a, c_PixelPoint b, int width, int height) const
{
    return RectangleSpans(a, b, width, height);
}

c_RowSpans c_EllipseTool::SpansOf(c_PixelPoint a, c_PixelPoint b, int width, int height) const
{
    return EllipseSpans(a, b, width, height);
}

void c_PolygonTool::Press(c_PixelPoint pixel, bool)
{
    // Only a repeat of the last corner is dropped: clicks at (2,2), (9,2), (9,2) leave two
    // corners, while coming back to (2,2) adds a third.
    if (m_Corners.empty() || m_Corners.back() != pixel)
        m_Corners.push_back(pixel);
}

// The double-click's first click has already added its corner.
void c_PolygonTool::DoubleClick(c_PixelPoint pixel)
{
    Press(pixel, false);
    Close();
}

void c_PolygonTool::Close()
{
    // Emptied before painting, so the next press starts a new polygon; the corners go even when
    // Paint has no colour to use.
    const std::vector<c_PixelPoint> corners = std::move(m_Corners);
    m_Corners.clear();
    Paint(PolygonSpans(corners, MapWidth(), MapHeight()));
}

bool c_PolygonTool::Key(int keyCode)
{
    // With no polygon open the keys are left alone, and pop_back below is sure of a corner to
    // take.
    if (m_Corners.empty())
        return false;
    switch (keyCode)
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Close();
        return true;
    case WXK_BACK:
        m_Corners.pop_back();
        return true;
    case WXK_ESCAPE:
        m_Corners.clear();
        return true;
    default:
        return false;
    }
}

// The pointer is the next corner while the polygon is open.
c_RowSpans c_PolygonTool::Preview(c_PixelPoint pixel, int width, int height) const
{
    if (m_Corners.empty())
        return {};
    std::vector<c_PixelPoint> corners = m_Corners;
    corners.push_back(pixel);
    return PolygonSpans(corners, width, height);
}

void c_LassoTool::Press(c_PixelPoint pixel, bool)
{
    m_Path.assign(1, pixel);
}

void c_LassoTool::Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool)
{
    if (m_Path.empty() || !leftHeldSincePress || m_Path.back() == pixel)
        return;
    m_Path.push_back(pixel);
}

void c_LassoTool::Release()
{
    const std::vector<c_PixelPoint> path = std::move(m_Path);
    m_Path.clear();
    Paint(PolygonSpans(path, MapWidth(), MapHeight()));
}

c_RowSpans c_LassoTool::Preview(c_PixelPoint, int width, int height) const
{
    // PolygonSpans must accept an empty path, as m_Path is empty between drags.
    return PolygonSpans(m_Path, width, height);
}
