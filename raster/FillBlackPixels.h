#pragma once

#include "raster/PixelMask.h"
#include "base/Progress.h"

#include <wx/image.h>

#include <cstdint>

// Gives every black pixel of the image the colour; alpha is left alone.
// Progress, when given, is reported from the calling thread only. When
// filled is given it becomes the mask of the pixels that were filled.
void FillBlackPixels(wxImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     const ProgressCallback& progress = {}, c_PixelMask* filled = nullptr);
