#pragma once

// An image pixel: column x, row y. It may lie outside the image, as a
// pointer beyond the map's edge does.
struct c_PixelPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const c_PixelPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const c_PixelPoint& o) const { return !(*this == o); }
};
