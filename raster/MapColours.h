#pragma once

#include "raster/ColourTally.h"

#include <wx/image.h>

// Counts the pixels of each colour of the image (red, green and blue; alpha
// plays no part), colours in the order of their first pixel.
c_ColourTally TallyMapColours(const wxImage& image);
