#pragma once

// wxImage keeps its colour as packed red, green, blue bytes, alpha apart.
constexpr int kRgbChannels = 3;

inline bool IsBlackPixel(const unsigned char* pixel)
{
    return (pixel[0] | pixel[1] | pixel[2]) == 0;
}
