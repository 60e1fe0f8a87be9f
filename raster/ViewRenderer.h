#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

// Renders the part of a view that shows the document magnified by zoom, with
// image pixel (firstColumn, firstRow) at the view's top-left corner. Only
// the pixels of area (in view coordinates) are produced; whatever lies
// beyond the document's edges takes the background colour.
wxImage RenderViewArea(const wxImage& document, int firstColumn, int firstRow, int zoom,
                       const wxRect& area, const wxColour& background);

// The unfilled image a view's area is rendered into; invalid when the area
// is empty or its pixels cannot be had.
wxImage NewViewImage(const wxRect& area);
