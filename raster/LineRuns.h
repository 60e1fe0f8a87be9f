#pragma once

#include "raster/PixelPoint.h"

#include <vector>

// The pixels of one row of a line: columns xFirst to xLast, both included.
struct c_LineRun
{
    long long y = 0;
    long long xFirst = 0;
    long long xLast = 0;
};

// A rectangle in 64-bit coordinates, so that one grown by a brush's extent
// around a map cannot overflow.
struct c_WideRect
{
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
};

// The pixels of the straight line from 'from' to 'to', one per step along
// the longer axis (so each pixel once, 'to' included, 'from' only when
// withFrom is set), keeping only those inside keep. Returned as one run per
// row, rows consecutive and ascending. Work is bounded by keep, not by the
// line's length.
std::vector<c_LineRun> LineRuns(c_PixelPoint from, c_PixelPoint to, bool withFrom, const c_WideRect& keep);
