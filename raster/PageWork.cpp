/*
 * Runs page work in two halves that share one atomic count of finished pages, which only part 0
 * reports.
 */
#include "raster/PageWork.h"

#include "raster/TwoHalves.h"

#include <atomic>

void ForEachPage(std::size_t count, bool split, const std::function<void(std::size_t page)>& work,
                 const std::function<void(std::size_t finished)>& afterOwnPage)
{
    std::atomic<std::size_t> finished{0};
    RunInTwoHalves(count, split ? 2 : count + 1, [&](int part, std::size_t begin, std::size_t end) {
        for (std::size_t page = begin; page < end; ++page)
        {
            work(page);
            // fetch_add returns the count before this page, hence the + 1; relaxed order is enough
            // for a bare number.
            const std::size_t done = finished.fetch_add(1, std::memory_order_relaxed) + 1;
            if (part == 0 && afterOwnPage)
                afterOwnPage(done);
        }
    });
}
