#pragma once

#include "raster/PixelMask.h"
#include "raster/PixelPoint.h"
#include "raster/PixelRect.h"

#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <vector>

// Pixels x to x + length - 1 of row y.
struct c_RowRun
{
    std::uint32_t y = 0;
    std::uint32_t x = 0;
    std::uint32_t length = 0;
};

// Gives the colour to the region of pixels, joined through their four
// sides, whose red, green and blue equal the seed's; alpha is left alone.
// Each run it paints is handed to painted just before it is painted, so
// that a caller may keep what was there; its work and memory follow the
// region, not the image. Returns the bounds of what it painted: nothing
// when the seed is off the image or has the colour already.
c_PixelRect FillRegion(wxImage& image, c_PixelPoint seed, const unsigned char* rgb,
                       const std::function<void(const c_RowRun&)>& painted);

// The mask of a width by height image whose set pixels are the runs' (which
// do not overlap); sorts the runs.
c_PixelMask MaskOfRuns(std::vector<c_RowRun>& runs, int width, int height);
