/*
 * Splits a range at its middle between the caller and a helper thread, and returns only when both
 * are done.
 */
#include "base/TwoHalves.h"

#include "base/HelperThread.h"

void RunInTwoHalves(std::size_t count, bool split,
                    const std::function<void(int part, std::size_t begin, std::size_t end)>& work)
{
    // Five items split into 0 to 2 and 2 to 5; middle equal to count means no split.
    std::size_t middle = split && count >= 2 ? count / 2 : count;
    c_HelperThread helper;
    if (middle < count && !helper.Start([&work, middle, count] { work(1, middle, count); }))
        middle = count;
    work(0, 0, middle);
    // The helper uses work by reference, so it must end before this returns.
    helper.Join();
}
