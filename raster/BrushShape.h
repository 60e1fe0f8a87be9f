#pragma once

#include <wx/colour.h>
#include <wx/image.h>

// Every non-black pixel of the shape in the colour, the rest black.
wxImage ColourBrushShape(const wxImage& shape, const wxColour& colour);

// The shape turned by angle radians about its centre, uncovered corners black,
// as large as the bounding box of the turned picture.
wxImage RotateBrushShape(const wxImage& shape, double angle);
