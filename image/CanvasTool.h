#pragma once

#include "document/MapDocument.h"
#include "raster/PixelPoint.h"
#include "raster/RowSpans.h"

#include <wx/cursor.h>

// What a canvas hands its left-button clicks and drags to, one tool per
// kind of work (image/ToolKind.h). A tool changes the map only through the
// document, which announces each change to the canvas.
class c_CanvasTool
{
public:
    virtual ~c_CanvasTool() = default;

    // shift: the Shift key was held (a straight line, a square, a circle).
    virtual void Press(c_PixelPoint pixel, bool shift) = 0;
    // A motion with a button held; leftHeldSincePress when the left button
    // went down on this canvas and is still down.
    virtual void Drag(c_PixelPoint pixel, bool leftHeldSincePress, bool shift) = 0;
    // A button came up or the pointer moved with none held.
    virtual void Release() = 0;
    virtual void DoubleClick(c_PixelPoint) {}
    // A key while the map is active: true when the tool took it.
    virtual bool Key(int /*keyCode*/) { return false; }
    // Whatever is being drawn is dropped (another tool was chosen).
    virtual void Cancel() { Release(); }

    // What the pointer looks like over the map while the tool is chosen.
    virtual const wxCursor& Cursor() = 0;
    // Whether the map shows an outline under the pointer while the tool is
    // chosen: of Preview, or a cross where that is empty.
    virtual bool ShowsBrushOutline() const { return false; }
    // The map pixels a click, or the shape being drawn, would paint with the
    // pointer on pixel, for the outline; width x height is the map's size.
    virtual c_RowSpans Preview(c_PixelPoint /*pixel*/, int /*width*/, int /*height*/) const { return {}; }
};
