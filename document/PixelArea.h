#pragma once

#include "raster/PixelRect.h"

#include <wx/image.h>

#include <cstdint>
#include <vector>

// Pixels of a map named by their index in row order (y * width + x): a
// step's area as row segments, and what that area holds as runs of one
// colour each. Maps stay below 2^32 pixels.
struct c_PixelSegment
{
    std::uint32_t first = 0;
    std::uint32_t length = 0;
};
using c_PixelArea = std::vector<c_PixelSegment>;

// Red, green, blue and alpha as one value (red in the low byte); alpha is
// opaque for an image without it.
struct c_ColourRun
{
    std::uint32_t first = 0;
    std::uint32_t length = 0;
    std::uint32_t colour = 0;
};
using c_ColourRuns = std::vector<c_ColourRun>;

// The rows of the rectangle, clipped to the image.
void AddRectToArea(c_PixelArea& area, const c_PixelRect& rect, int imageWidth, int imageHeight);

// What the image holds over the area, as runs.
c_ColourRuns ReadColourRuns(const wxImage& image, const c_PixelArea& area);

// Writes the runs into the image; false, writing nothing, when any run
// lies outside it.
bool WriteColourRuns(wxImage& image, const c_ColourRuns& runs);
