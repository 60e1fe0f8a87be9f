#pragma once

#include <cmath>

// Which map pixels each pixel of a view shows: a cell (a map pixel, or a
// block of blockSide x blockSide map pixels) is drawn as a square of
// magnification x magnification view pixels, cell (firstCellX, firstCellY)
// at the view's top-left corner. At most one of the two sizes is above 1.
struct c_ViewCells
{
    int magnification = 1;
    int blockSide = 1;
    int firstCellX = 0;
    int firstCellY = 0;

    // The cell that view pixel v (counted from the view's corner) shows.
    int CellX(int viewX) const { return firstCellX + Floor(viewX); }
    int CellY(int viewY) const { return firstCellY + Floor(viewY); }
    // Where the middle of view pixel v lies on the map, in map pixels.
    double MapX(int viewX) const { return (firstCellX + (viewX + 0.5) / magnification) * blockSide; }
    double MapY(int viewY) const { return (firstCellY + (viewY + 0.5) / magnification) * blockSide; }

private:
    int Floor(int view) const { return view >= 0 ? view / magnification : -((-view + magnification - 1) / magnification); }
};
