#pragma once

#include "raster/PixelMask.h"
#include "base/Progress.h"

#include <wx/image.h>

// Gives every pixel whose red, green and blue equal from the colour to;
// alpha is left alone. Progress, when given, is reported from the calling
// thread only. When replaced is given it becomes the mask of the pixels
// that were given the colour.
void ReplaceColour(wxImage& image, const unsigned char* from, const unsigned char* to,
                   const ProgressCallback& progress = {}, c_PixelMask* replaced = nullptr);
