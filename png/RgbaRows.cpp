/*
 * Converts pixel by pixel between interleaved RGBA and separate colour and alpha rows. Source and
 * destination must not overlap, as memcpy does not allow it.
 */
#include "png/RgbaRows.h"

#include "raster/RgbPixel.h"

#include <cstring>

void InterleaveRgba(const unsigned char* rgb, const unsigned char* alpha, unsigned char* rgba, std::size_t pixels)
{
    for (std::size_t x = 0; x < pixels; ++x, rgba += 4, rgb += kRgbChannels)
    {
        std::memcpy(rgba, rgb, kRgbChannels);
        rgba[3] = alpha[x];
    }
}

void SplitRgba(const unsigned char* rgba, unsigned char* rgb, unsigned char* alpha, std::size_t pixels)
{
    for (std::size_t x = 0; x < pixels; ++x, rgba += 4, rgb += kRgbChannels)
    {
        std::memcpy(rgb, rgba, kRgbChannels);
        alpha[x] = rgba[3];
    }
}
