#pragma once

#include "raster/PixelMask.h"

#include <wx/image.h>

// Gives the pixels whose mask bit is set the colour, black included; alpha
// is left alone. The mask is the image's size. This takes a Flood Fill
// back (in the colour before it) or makes it again (in its colour).
void PaintMaskedPixels(wxImage& image, const c_PixelMask& mask, const unsigned char* rgb);
