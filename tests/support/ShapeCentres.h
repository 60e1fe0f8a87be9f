#pragma once

#include "raster/PixelPoint.h"

#include <algorithm>
#include <vector>

// Whether a pixel's centre (x + 0.5, y + 0.5) is in a shape, tested pixel
// by pixel and apart from the program's span code: corners are the centres
// of their pixels, so shifting all by half a pixel makes the polygon test
// exact in whole numbers.

// Even-odd, counting the edges crossed at or left of the centre; an edge
// holds its top end and not its bottom one.
inline bool CentreInPolygon(const std::vector<c_PixelPoint>& corners, int x, int y)
{
    bool in = false;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const c_PixelPoint a = corners[i];
        const c_PixelPoint b = corners[(i + 1) % corners.size()];
        if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
            continue;
        // The crossing's x is a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y) <= x.
        const long long dy = b.y - a.y;
        const long long lhs = (long long)a.x * dy + (long long)(y - a.y) * (b.x - a.x);
        if (dy > 0 ? lhs <= (long long)x * dy : lhs >= (long long)x * dy)
            in = !in;
    }
    return in;
}

// The ellipse inscribed in the outer edges of the rectangle from a to b.
inline bool CentreInEllipse(c_PixelPoint a, c_PixelPoint b, int x, int y)
{
    const long double left = std::min(a.x, b.x), right = std::max(a.x, b.x) + 1.0L;
    const long double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y) + 1.0L;
    const long double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const long double rx = (right - left) / 2, ry = (bottom - top) / 2;
    const long double dx = (x + 0.5L - cx) / rx, dy = (y + 0.5L - cy) / ry;
    return dx * dx + dy * dy <= 1.0L + 1e-15L;
}
