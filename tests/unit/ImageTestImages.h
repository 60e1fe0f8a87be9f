#pragma once

#include "brushes/PaintBrush.h"
#include "brushes/PaintBrushList.h"

#include <wx/image.h>

#include <cstdint>
#include <cstring>
#include <random>

// The shape of the program's built-in brush.
inline wxImage MakeBuiltInBrushShape()
{
    return MakeBuiltInBrush().image;
}

// Random pixels in which black and nearly black are common, so that every
// branch of code that looks for black is exercised.
inline wxImage MakeSpeckledImage(int width, int height, unsigned seed, bool withAlpha = false)
{
    wxImage image(width, height, false);
    std::mt19937 random(seed);
    const unsigned char nearBlack[][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}};
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height; ++i, data += 3)
    {
        const unsigned pick = random() % 10;
        for (int c = 0; c < 3; ++c)
            data[c] = pick < 6 ? nearBlack[pick][c] : static_cast<unsigned char>(random());
    }
    if (withAlpha)
    {
        image.SetAlpha();
        for (int i = 0; i < width * height; ++i)
            image.GetAlpha()[i] = static_cast<unsigned char>(random());
    }
    return image;
}

// Blocks of a few colours, black among them, like a map being painted.
inline wxImage MakeRegionImage(int width, int height, bool withAlpha)
{
    const unsigned char colours[][3] = {{0, 0, 0}, {34, 139, 34}, {237, 201, 175}, {255, 0, 0}, {0, 0, 1}};
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned char* colour = colours[((x + y / 3) / 37 + y / 41) % 5];
            image.SetRGB(x, y, colour[0], colour[1], colour[2]);
        }
    if (withAlpha)
    {
        image.SetAlpha();
        for (int i = 0; i < width * height; ++i)
            image.GetAlpha()[i] = static_cast<unsigned char>(i / width % 3 == 0 ? 0 : 255);
    }
    return image;
}

inline bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.HasAlpha() != b.HasAlpha())
        return false;
    const std::size_t pixels = std::size_t(a.GetWidth()) * a.GetHeight();
    if (std::memcmp(a.GetData(), b.GetData(), pixels * 3) != 0)
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0;
}
