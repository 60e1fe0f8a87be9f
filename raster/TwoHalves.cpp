/*
 * Splits a range at its middle and joins the helper before returning, since the helper's lambda
 * refers to work.
 */
#include "raster/TwoHalves.h"

#include "raster/HelperThread.h"

void RunInTwoHalves(std::size_t count, std::size_t minimumToSplit,
                    const std::function<void(int part, std::size_t begin, std::size_t end)>& work)
{
    // Five items split into 2 and 3.
    std::size_t middle = count >= minimumToSplit && count >= 2 ? count / 2 : count;
    c_HelperThread helper;
    if (middle < count && !helper.Start([&work, middle, count] { work(1, middle, count); }))
        middle = count;
    work(0, 0, middle);
    helper.Join();
}
