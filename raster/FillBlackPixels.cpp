/*
 * Fills black pixels by handing the work, progress and mask included, to ReplaceColour with black
 * as the colour sought.
 */
#include "raster/FillBlackPixels.h"

#include "raster/ReplaceColour.h"
#include "raster/RgbPixel.h"

void FillBlackPixels(wxImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     const ProgressCallback& progress, c_PixelMask* filled)
{
    const unsigned char black[kRgbChannels] = {0, 0, 0};
    const unsigned char colour[kRgbChannels] = {red, green, blue};
    ReplaceColour(image, black, colour, progress, filled);
}
