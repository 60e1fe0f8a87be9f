#pragma once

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
};
