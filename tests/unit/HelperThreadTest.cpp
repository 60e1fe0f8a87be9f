#include "base/HelperThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

// A helper still running must be waited for, whether the next Start or the
// end of its owner comes first: a thread left unjoined ends the program.
TEST(HelperThread, EveryStartedWorkIsDoneBeforeItsHelperMovesOnOrGoes)
{
    std::atomic<int> finished{0};
    const auto slowWork = [&finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++finished;
    };
    std::thread::id worker;
    {
        c_HelperThread helper;
        ASSERT_TRUE(helper.Start([&worker] { worker = std::this_thread::get_id(); }));
        helper.Join();
        EXPECT_NE(worker, std::this_thread::get_id());

        ASSERT_TRUE(helper.Start(slowWork));
        ASSERT_TRUE(helper.Start(slowWork));
        EXPECT_GE(finished.load(), 1);
    }
    EXPECT_EQ(finished.load(), 2);
}
