/*
 * Feeds c_ProgressPacing report times counted from a fixed start, so nothing has to wait.
 */
#include "base/ProgressPacing.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Reports at given times after the start, and whether each is shown.
TEST(ProgressPacing, ShowsOnlyWorkStillRunningAfterTheDelayThenPacesUpdates)
{
    const struct
    {
        const char* name;
        std::vector<std::chrono::milliseconds> reports;
        std::vector<bool> shown;
    } cases[] = {
        {"quick work never shows", {0ms, 10ms, 150ms, 299ms}, {false, false, false, false}},
        {"the first report after the delay shows", {100ms, 301ms, 302ms}, {false, true, false}},
        {"a late first report shows at once", {900ms}, {true}},
        {"then at most every 50 ms", {300ms, 349ms, 350ms, 380ms, 420ms, 2000ms}, {true, false, true, false, true, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto start = c_ProgressPacing::Clock::now();
        // A delay of 300 ms, then 50 ms between updates. The gap counts from the last report
        // shown: after 300, 349 is held back and 350 shows; 380 is only 30 later, but 420 is 70
        // later and shows.
        c_ProgressPacing pacing(300ms, 50ms, start);
        std::vector<bool> shown;
        for (const auto at : c.reports)
            shown.push_back(pacing.IsDue(start + at));
        EXPECT_EQ(shown, c.shown);
    }
}
