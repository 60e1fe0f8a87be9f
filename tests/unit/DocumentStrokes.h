/*
 * Lets a test paint a whole stroke in one call, with the built-in brush in a given colour or with
 * a tip of its own.
 */
#pragma once

#include "brushes/PaintBrushList.h"
#include "document/MapDocument.h"

#include <initializer_list>

inline c_BrushTip TipIn(const wxColour& colour)
{
    c_BrushTip tip;
    tip.SetColour(colour);
    tip.SetBrush(MakeBuiltInBrush());
    return tip;
}

// A stroke from button-down through each point to button-up.
inline c_ChangeOutcome Stroke(c_MapDocument& document, const c_BrushTip& tip,
                              std::initializer_list<c_PixelPoint> points)
{
    // The first point starts the stroke and later ones continue it. A single point makes a lone
    // stamp; an empty list goes straight to EndStroke.
    bool first = true;
    for (const c_PixelPoint& point : points)
    {
        if (first)
            document.StartStroke(tip, point);
        else
            document.ContinueStroke(tip, point);
        first = false;
    }
    return document.EndStroke();
}

inline c_ChangeOutcome Stroke(c_MapDocument& document, const wxColour& colour,
                              std::initializer_list<c_PixelPoint> points)
{
    return Stroke(document, TipIn(colour), points);
}
