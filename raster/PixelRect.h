#pragma once

#include <algorithm>

// A rectangle of image pixels; tools report the one they changed so that
// only that part of the view is redrawn.
struct c_PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const c_PixelRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }

    // The smallest rectangle holding both; an empty one adds nothing.
    c_PixelRect Union(const c_PixelRect& o) const
    {
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        const int left = std::min(x, o.x);
        const int top = std::min(y, o.y);
        return {left, top, std::max(x + width, o.x + o.width) - left, std::max(y + height, o.y + o.height) - top};
    }

    // What both hold; empty when they do not meet. Far corners are summed
    // wide, so a rectangle reaching past the int range still clips right.
    c_PixelRect Intersect(const c_PixelRect& o) const
    {
        const int left = std::max(x, o.x);
        const int top = std::max(y, o.y);
        const long long right = std::min(static_cast<long long>(x) + width, static_cast<long long>(o.x) + o.width);
        const long long bottom =
            std::min(static_cast<long long>(y) + height, static_cast<long long>(o.y) + o.height);
        if (IsEmpty() || o.IsEmpty() || left >= right || top >= bottom)
            return {};
        return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
    }
};
