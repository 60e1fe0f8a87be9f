#pragma once

#include "raster/PixelRect.h"

#include <wx/image.h>

// Copies every non-black pixel of brush onto document with the brush's
// top-left corner at (left, top), clipped to the document. Where a pixel is
// copied and the document has alpha, that alpha becomes 255. Returns the
// clipped rectangle the brush covered (empty when it missed the document).
c_PixelRect StampBrush(wxImage& document, const wxImage& brush, int left, int top);
