/*
 * Cuts a map into pages, shares them between two threads through RunInTwoHalves, and counts
 * finished pages in one atomic that both threads raise.
 */
#include "base/PageWork.h"

#include "base/TwoHalves.h"

#include <algorithm>
#include <atomic>

void ForEachPage(std::size_t pixels,
                 const std::function<void(std::size_t page, std::size_t begin, std::size_t end)>& work,
                 const std::function<void(std::size_t finished)>& afterOwnPage)
{
    std::atomic<std::size_t> finished{0};
    const bool split = pixels >= kSplitThresholdPixels;
    RunInTwoHalves(WorkPageCount(pixels), split, [&](int part, std::size_t begin, std::size_t end) {
        for (std::size_t page = begin; page < end; ++page)
        {
            // The last page may be short: 3000000 pixels make three pages, the last from 2097152
            // to 3000000.
            work(page, page * kWorkPagePixels, std::min(pixels, (page + 1) * kWorkPagePixels));
            const std::size_t done = finished.fetch_add(1, std::memory_order_relaxed) + 1;
            // Only part 0 runs on the calling thread.
            if (part == 0 && afterOwnPage)
                afterOwnPage(done);
        }
    });
}
