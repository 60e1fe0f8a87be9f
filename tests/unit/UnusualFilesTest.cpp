#include "FifoWithoutWriter.h"
#include "common/RegularFile.h"
#include "document/MapFileOpen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

// A missing file, a folder or a FIFO is refused for what it is, before its
// size is asked, and opening a FIFO does not wait for a writer.
TEST(SpecialFiles, AMapThatIsNoRegularFileIsRefusedSayingWhy)
{
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.png"));
    c_FifoWithoutWriter fifo(dir.File("fifo.png"));
    ASSERT_TRUE(fifo.Made());
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.png", "No such file or directory"},
        {"folder.png", "not a regular file"},
        {"fifo.png", "not a regular file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool sizeAsked = false;
        c_OpenedMap opened;
        EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] {
            opened = OpenMapFile(dir.File(c.name), [&](std::uint32_t, std::uint32_t) {
                sizeAsked = true;
                return ProgressCallback();
            });
        }));
        EXPECT_EQ(opened.refusal, c_MapRefusal::Unreadable);
        EXPECT_EQ(opened.error, c.reason);
        EXPECT_FALSE(sizeAsked);
    }
}

// The palette, brush, points and paint bar files are opened through
// OpenRegularFile. A FIFO put in a file's place between looking at the path
// and opening it must neither block the open nor be read.
TEST(SpecialFiles, AFifoSwappedInForATextFileIsNeverOpened)
{
    TempDir dir;
    const std::string path = dir.File("palette.pal");
    WriteWholeFile(path, "Swamp\n");
    c_FifoWithoutWriter fifo(dir.File("fifo"));
    ASSERT_TRUE(fifo.Made());
    // Swapping goes on until the file has been opened, and the FIFO
    // refused, often enough for the swap to have come between judging the
    // file and opening it; or until the time is up, should a reader wait.
    constexpr int kEnough = 3000;
    std::atomic<int> opened{0};
    std::atomic<int> refused{0};
    std::atomic<bool> swapping{true};
    std::thread swapper([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // An even number of exchanges leaves the FIFO where the fixture
        // looks for it to set a waiting reader free.
        while (std::chrono::steady_clock::now() < end && (opened < kEnough || refused < kEnough))
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, dir.File("fifo").c_str(), RENAME_EXCHANGE), 0);
        swapping = false;
    });
    bool readOnlyTheFile = true;
    EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] {
        while (swapping)
        {
            std::ifstream in;
            if (!OpenRegularFile(path, in))
            {
                ++refused;
                continue;
            }
            ++opened;
            std::string line;
            readOnlyTheFile = readOnlyTheFile && std::getline(in, line) && line == "Swamp";
        }
    }));
    swapper.join();
    EXPECT_GT(opened.load(), 0);
    EXPECT_TRUE(readOnlyTheFile);
}
