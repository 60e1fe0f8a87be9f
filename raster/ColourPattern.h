#pragma once

#include "raster/PixelMask.h"
#include "raster/RgbPixel.h"

#include <cstddef>
#include <cstring>

// One mask word of pixels in one colour, 48 bytes, so that a run of pixels is
// painted by whole copies of it rather than pixel by pixel.
struct c_ColourPattern
{
    static constexpr std::size_t kPixels = c_PixelMask::kWordPixels;
    static constexpr std::size_t kBytes = kPixels * kRgbChannels;

    explicit c_ColourPattern(const unsigned char* rgb)
    {
        for (std::size_t i = 0; i < kPixels; ++i)
            std::memcpy(bytes + i * kRgbChannels, rgb, kRgbChannels);
    }

    void PaintRun(unsigned char* pixel, std::size_t count) const
    {
        for (; count >= kPixels; count -= kPixels, pixel += kBytes)
            std::memcpy(pixel, bytes, kBytes);
        std::memcpy(pixel, bytes, count * kRgbChannels);
    }

    unsigned char bytes[kBytes];
};
