#pragma once

#include "document/MapDocument.h"
#include "raster/PixelPoint.h"
#include "raster/PixelRect.h"

#include <wx/cursor.h>

// What a tool did with one press, drag or release: the map pixels it
// changed, and whether a step of the history ended with it (and how).
struct c_ToolChange
{
    c_PixelRect changed;
    bool stepEnded = false;
    c_ChangeOutcome outcome = c_ChangeOutcome::Unchanged;
};

// What a canvas hands its left-button clicks and drags to, one tool per
// kind of work (image/ToolKind.h). A tool changes
// the map only through the document and reports what it changed; the canvas
// repaints that and tells the map window.
class c_CanvasTool
{
public:
    virtual ~c_CanvasTool() = default;

    virtual c_ToolChange Press(c_PixelPoint pixel) = 0;
    // A motion with a button held; leftHeldSincePress when the left button
    // went down on this canvas and is still down.
    virtual c_ToolChange Drag(c_PixelPoint pixel, bool leftHeldSincePress) = 0;
    // A button came up or the pointer moved with none held.
    virtual c_ToolChange Release() = 0;

    // What the pointer looks like over the map while the tool is chosen.
    virtual const wxCursor& Cursor() = 0;
    // Whether the map shows where the brush would paint under the pointer.
    virtual bool ShowsBrushOutline() const { return false; }
};
