#pragma once

#include "raster/PixelRect.h"
#include "raster/Progress.h"

#include <wx/colour.h>
#include <wx/image.h>

#include <cstdint>

// Copies every non-black pixel of brush onto document with the brush's
// top-left corner at (left, top), clipped to the document. Where a pixel is
// copied and the document has alpha, that alpha becomes 255. Returns the
// clipped rectangle the brush covered (empty when it missed the document).
c_PixelRect StampBrush(wxImage& document, const wxImage& brush, int left, int top);

// Gives every black pixel of the image the colour; alpha is left alone.
// Progress, when given, is reported from the calling thread only.
void FillBlackPixels(wxImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     const ProgressCallback& progress = {});

// Every non-black pixel of the shape in the colour, the rest black.
wxImage ColourBrushShape(const wxImage& shape, const wxColour& colour);

// The shape turned by angle radians about its centre, uncovered corners black,
// as large as the bounding box of the turned picture.
wxImage RotateBrushShape(const wxImage& shape, double angle);
