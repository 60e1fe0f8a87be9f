#pragma once

#include "raster/PixelPoint.h"
#include "raster/RowSpans.h"

#include <vector>

// The map pixels inside a shape, as spans per row in row order, clipped to
// a width x height map; the work follows the shape's rows, not its pixels.
// Map pixel (x, y) has its centre at (x + 0.5, y + 0.5).

// Every pixel from corner a to corner b, both included.
c_RowSpans RectangleSpans(c_PixelPoint a, c_PixelPoint b, int width, int height);

// The ellipse inscribed in the outer edges of the rectangle from a to b: a
// pixel is in when its centre is inside the ellipse or on it.
c_RowSpans EllipseSpans(c_PixelPoint a, c_PixelPoint b, int width, int height);

// The polygon whose corners are the centres of the given pixels, closed
// from the last corner to the first. A pixel is in when its centre is
// inside by the even-odd rule; a centre exactly on an edge is in for a
// left or top edge and out for a right or bottom one, so that polygons
// sharing an edge never share a pixel.
c_RowSpans PolygonSpans(const std::vector<c_PixelPoint>& corners, int width, int height);

// Corner b moved so that the rectangle from a is a square, as large as the
// larger side of the rectangle from a to b.
c_PixelPoint SquareCorner(c_PixelPoint a, c_PixelPoint b);
