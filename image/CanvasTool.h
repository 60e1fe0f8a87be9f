#pragma once

#include "document/MapDocument.h"
#include "raster/PixelPoint.h"
#include "raster/PixelRect.h"

#include <wx/cursor.h>

// What a canvas hands its left-button clicks and drags to, one tool per
// kind of work (image/ToolKind.h). A tool changes the map only through the
// document, which announces each change to the canvas.
class c_CanvasTool
{
public:
    virtual ~c_CanvasTool() = default;

    virtual void Press(c_PixelPoint pixel) = 0;
    // A motion with a button held; leftHeldSincePress when the left button
    // went down on this canvas and is still down.
    virtual void Drag(c_PixelPoint pixel, bool leftHeldSincePress) = 0;
    // A button came up or the pointer moved with none held.
    virtual void Release() = 0;

    // What the pointer looks like over the map while the tool is chosen.
    virtual const wxCursor& Cursor() = 0;
    // Whether the map shows where the brush would paint under the pointer.
    virtual bool ShowsBrushOutline() const { return false; }
};
