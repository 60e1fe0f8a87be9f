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

// The area's pixels copied as they are, segment after segment: a copy is
// quicker to take than runs, which can then be found elsewhere.
struct c_AreaPixels
{
    c_PixelArea area;
    std::vector<unsigned char> rgb;
    // Empty for an image without alpha.
    std::vector<unsigned char> alpha;
};
// Takes the colours into buffer, whose memory is reused.
c_AreaPixels CopyAreaPixels(const wxImage& image, c_PixelArea area, std::vector<unsigned char> buffer = {});
c_ColourRuns ColourRunsOf(const c_AreaPixels& pixels);

// Writes the runs into the image; false, writing nothing, when any run
// lies outside it.
bool WriteColourRuns(wxImage& image, const c_ColourRuns& runs);
