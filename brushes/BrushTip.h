#pragma once

#include "brushes/PaintBrush.h"
#include "raster/BrushSpans.h"
#include "raster/PixelRect.h"

#include <wx/colour.h>
#include <wx/image.h>

// The brush a canvas paints with. It keeps the brush as selected and derives
// the turned, coloured picture from it, so turning and recolouring never wear
// the shape down: any non-black colour paints the whole brush, black paints
// nothing, and turning back restores the selected brush exactly.
class c_BrushTip
{
public:
    static constexpr double kWheelStepRadians = 0.1;

    bool HasBrush() const { return m_HasBrush; }
    void SetBrush(const c_PaintBrush& brush);
    // Returns false when red, green and blue equal the current colour's, in
    // which case nothing changes.
    bool SetColour(const wxColour& colour);
    // One wheel step: +1 turns by +0.1 radian, -1 by -0.1 radian.
    void Turn(int steps);

    const wxColour& Colour() const { return m_Colour; }
    // The brush as selected, before turning and colouring.
    const c_PaintBrush& Selected() const { return m_Selected; }
    // The selected brush with its picture turned and coloured and its
    // hotspot on the turned picture.
    const c_PaintBrush& Brush() const { return m_Painted; }

    // Stamps with the hotspot on image pixel (column, row).
    c_PixelRect StampAt(wxImage& document, int column, int row) const;

    // What stamping at every pixel of the line from 'from' to 'to' would
    // paint on a width by height map ('from' only when withFrom is set);
    // nothing when the brush cannot paint.
    c_RowSpans SweepLine(c_PixelPoint from, c_PixelPoint to, bool withFrom, int width, int height) const;
    // The same whatever the colour: what the shape covers.
    c_RowSpans SweepShape(c_PixelPoint from, c_PixelPoint to, bool withFrom, int width, int height) const;
    // Paints swept spans in the brush's colour; returns the bounds of the
    // pixels that changed.
    c_PixelRect PaintSpans(wxImage& document, const c_RowSpans& spans) const;

private:
    void Rebuild();
    void Recolour();

    bool m_HasBrush = false;
    c_PaintBrush m_Selected;
    wxImage m_TurnedShape;
    c_BrushSpans m_ShapeSpans;
    int m_TurnSteps = 0;
    wxColour m_Colour;
    c_PaintBrush m_Painted;
};
