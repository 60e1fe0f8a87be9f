/*
 * Keeps the selected brush untouched and derives what is painted in two stages: Rebuild turns the
 * picture and measures its spans, then Recolour colours the turned picture. SetBrush and Turn run
 * both stages, while SetColour needs just the second, because colour does not alter the shape. The
 * painting methods are const and read the derived state, so each change must go through one of
 * those three setters.
 */
#include "brushes/BrushTip.h"

#include "raster/BrushShape.h"
#include "raster/PackedColour.h"
#include "raster/StampBrush.h"

#include <algorithm>
#include <climits>

namespace
{
bool CanPaint(const c_PaintBrush& brush)
{
    return brush.type != BRUSH_TYPE_POINTS && brush.image.IsOk();
}

// Far beyond any number of wheel turns; only keeps the sum from overflowing.
constexpr int kMaxTurnSteps = INT_MAX / 2;
}

void c_BrushTip::SetBrush(const c_PaintBrush& brush)
{
    m_Selected = brush;
    m_HasBrush = true;
    m_TurnSteps = 0;
    Rebuild();
}

bool c_BrushTip::SetColour(const wxColour& colour)
{
    if (PackedColourOf(colour) == PackedColourOf(m_Colour))
        return false;
    m_Colour = colour;
    Recolour();
    return true;
}

void c_BrushTip::Turn(int steps)
{
    if (steps == 0)
        return;
    // Added in 64 bits and clamped before narrowing: 1073741823 stored plus 2147483647 more is
    // 3221225470, which no int holds, and becomes 1073741823.
    const long long total = static_cast<long long>(m_TurnSteps) + steps;
    m_TurnSteps = static_cast<int>(std::clamp<long long>(total, -kMaxTurnSteps, kMaxTurnSteps));
    Rebuild();
}

c_PixelRect c_BrushTip::StampAt(wxImage& document, int column, int row) const
{
    if (!m_HasBrush || !CanPaint(m_Painted) || PackedColourOf(m_Colour) == kPackedBlack)
        return {};
    // The hotspot is unsigned, so the subtraction is widened first: column 3 with hotspot 10 gives
    // -7 instead of wrapping round. Taking away an unsigned value cannot pass INT_MAX, so just the
    // lower bound needs a check.
    const long long left = static_cast<long long>(column) - m_Painted.hotspotX;
    const long long top = static_cast<long long>(row) - m_Painted.hotspotY;
    if (left < INT_MIN || top < INT_MIN)
        return {};
    return StampBrush(document, m_Painted.image, static_cast<int>(left), static_cast<int>(top));
}

c_RowSpans c_BrushTip::SweepLine(c_PixelPoint from, c_PixelPoint to, bool withFrom, int width, int height) const
{
    if (PackedColourOf(m_Colour) == kPackedBlack)
        return {};
    return SweepShape(from, to, withFrom, width, height);
}

c_RowSpans c_BrushTip::SweepShape(c_PixelPoint from, c_PixelPoint to, bool withFrom, int width, int height) const
{
    if (!m_HasBrush || !CanPaint(m_Painted))
        return {};
    return m_ShapeSpans.Sweep(m_Painted.hotspotX, m_Painted.hotspotY, from, to, withFrom, width, height);
}

c_PixelRect c_BrushTip::PaintSpans(wxImage& document, const c_RowSpans& spans) const
{
    const std::uint32_t colour = PackedColourOf(m_Colour);
    if (colour == kPackedBlack)
        return {};
    const unsigned char rgb[] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    return PaintRowSpans(document, spans, rgb);
}

// Always derived from the brush as selected, so neither turning nor
// recolouring builds on an earlier result.
void c_BrushTip::Rebuild()
{
    m_Painted = m_Selected;
    // A brush that cannot paint drops all three derived results, so nothing of the previous brush
    // can still be stamped or swept.
    if (!m_HasBrush || !CanPaint(m_Selected))
    {
        m_TurnedShape = wxImage();
        m_ShapeSpans = c_BrushSpans();
        m_Painted.image = wxImage();
        return;
    }
    if (m_TurnSteps == 0)
    {
        m_TurnedShape = m_Selected.image;
    }
    else
    {
        m_TurnedShape = RotateBrushShape(m_Selected.image, m_TurnSteps * kWheelStepRadians);
        m_Painted.hotspotX = static_cast<std::uint32_t>(m_TurnedShape.GetWidth() / 2);
        m_Painted.hotspotY = static_cast<std::uint32_t>(m_TurnedShape.GetHeight() / 2);
    }
    m_ShapeSpans = c_BrushSpans(m_TurnedShape);
    Recolour();
}

void c_BrushTip::Recolour()
{
    // Without a shape the colour is simply remembered, and the next Rebuild applies it.
    if (m_TurnedShape.IsOk())
        m_Painted.image = ColourBrushShape(m_TurnedShape, m_Colour);
}
