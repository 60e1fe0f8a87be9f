/*
 * Turns a straight line into one horizontal run per row, clipped to a rectangle. The steps along
 * the longer axis are cut to those inside keep before the loop starts; each step left then gets
 * its minor coordinate from a closed formula, so nothing has to be carried over the steps skipped.
 * Points outside keep on the minor axis are dropped one by one.
 */
#include "raster/LineRuns.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Steps t of the line whose major coordinate start + step * t lies in
// [low, high]; empty when first > last.
void ClipSteps(long long start, int step, long long low, long long high, long long& first, long long& last)
{
    if (step > 0)
    {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    }
    else if (step < 0)
    {
        // Going backwards, the high end is met first: from 10 down into [3, 7] gives steps 3 to 7.
        first = std::max(first, start - high);
        last = std::min(last, start - low);
    }
    else if (start < low || start > high)
    {
        // The major step is 0 only when both ends are the same point.
        last = first - 1;
    }
}
}

std::vector<c_LineRun> LineRuns(c_PixelPoint from, c_PixelPoint to, bool withFrom, const c_WideRect& keep)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const bool xMajor = adx >= ady;
    const long long steps = std::max(adx, ady);
    const long long minorSteps = xMajor ? ady : adx;

    // When both ends coincide and withFrom is not set, first is 1 and last 0: no runs.
    long long first = withFrom ? 0 : 1;
    long long last = steps;
    if (xMajor)
        ClipSteps(from.x, sx, keep.x, keep.x + keep.width - 1, first, last);
    else
        ClipSteps(from.y, sy, keep.y, keep.y + keep.height - 1, first, last);

    std::vector<c_LineRun> runs;
    for (long long t = first; t <= last; ++t)
    {
        // The minor coordinate rounded half up, so both ends are exact; the
        // product needs more than 64 bits for ends far outside the map.
        const long long minor =
            steps == 0 ? 0 : static_cast<long long>((__int128(2) * t * minorSteps + steps) / (__int128(2) * steps));
        // For dx 5 and dy 2, steps 0 to 5 give the minor offsets 0, 0, 1, 1, 2, 2.
        const long long x = from.x + sx * (xMajor ? t : minor);
        const long long y = from.y + sy * (xMajor ? minor : t);
        if (x < keep.x || x >= keep.x + keep.width || y < keep.y || y >= keep.y + keep.height)
            continue;
        if (!runs.empty() && runs.back().y == y)
        {
            // The line may run leftwards, so either end of the run can be the one that grows.
            runs.back().xFirst = std::min(runs.back().xFirst, x);
            runs.back().xLast = std::max(runs.back().xLast, x);
        }
        else
        {
            runs.push_back({y, x, x});
        }
    }
    // An upward line made its rows from the bottom up; callers get them ascending.
    if (sy < 0)
        std::reverse(runs.begin(), runs.end());
    return runs;
}
