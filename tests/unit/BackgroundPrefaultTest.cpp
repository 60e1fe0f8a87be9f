#include "base/BackgroundPrefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>
#include <unistd.h>
#include <sys/mman.h>

namespace
{
// Large enough for the helper thread to start; not a multiple of any page
// size, so the last step is partial.
constexpr std::size_t kBytes = (std::size_t(80) << 20) + 12345;
constexpr std::size_t kMiB = std::size_t(1) << 20;

unsigned char PatternAt(std::size_t i)
{
    return static_cast<unsigned char>((i * 2654435761u) >> 13);
}

// Anonymous memory straight from the system: no page of it is resident until
// something faults it in, so residency shows what the helper did.
class c_FreshPages
{
public:
    explicit c_FreshPages(std::size_t bytes) : m_Bytes(bytes)
    {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_Data = pages == MAP_FAILED ? nullptr : static_cast<unsigned char*>(pages);
    }
    ~c_FreshPages()
    {
        if (m_Data != nullptr)
            munmap(m_Data, m_Bytes);
    }
    c_FreshPages(const c_FreshPages&) = delete;
    c_FreshPages& operator=(const c_FreshPages&) = delete;

    unsigned char* Data() const { return m_Data; }

    // Whether every page overlapping bytes [begin, end) is resident.
    bool Resident(std::size_t begin, std::size_t end) const
    {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t first = begin / page * page;
        std::vector<unsigned char> flags((end - first + page - 1) / page);
        if (mincore(m_Data + first, end - first, flags.data()) != 0)
            return false;
        for (unsigned char flag : flags)
            if ((flag & 1) == 0)
                return false;
        return true;
    }

private:
    unsigned char* m_Data = nullptr;
    std::size_t m_Bytes;
};

// Whether this system can fault pages in ahead without writing them;
// without it the helper has nothing to do.
bool SystemCanPrefault()
{
#ifdef MADV_POPULATE_WRITE
    c_FreshPages probe(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    return probe.Data() != nullptr && madvise(probe.Data(), 1, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

bool WaitUntilResident(const c_FreshPages& pages, std::size_t begin, std::size_t end)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!pages.Resident(begin, end))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
}

// Nothing is written: the helper alone must fault in the buffer, from its end
// down to a step above the start, while its owner is still working.
TEST(BackgroundPrefault, FaultsInTheUnwrittenBufferAheadOfTheCaller)
{
    if (!SystemCanPrefault())
        GTEST_SKIP() << "this system cannot fault pages in ahead of use (MADV_POPULATE_WRITE)";
    c_FreshPages pages(kBytes);
    ASSERT_NE(pages.Data(), nullptr);
    c_BackgroundPrefault prefault(pages.Data(), kBytes);
    EXPECT_TRUE(WaitUntilResident(pages, 4 * kMiB, kBytes - 2 * kMiB));
}

// The helper must never change a byte, whether the caller wrote it before
// the helper started or writes it while the helper runs. Where the system can
// fault pages in ahead, the helper is first seen at work, so that it really
// runs over written bytes and beside the caller's writes.
TEST(BackgroundPrefault, LeavesEveryByteAsTheCallerWroteIt)
{
    const bool helperWorks = SystemCanPrefault();
    // The top is left to the helper alone: seeing it resident shows the
    // helper runs, and it must stay zero.
    constexpr std::size_t kUntouched = 8 * kMiB;
    constexpr std::size_t kWritten = kBytes - kUntouched;
    for (const bool writtenBefore : {true, false})
    {
        SCOPED_TRACE(writtenBefore ? "written before" : "written during");
        c_FreshPages pages(kBytes);
        ASSERT_NE(pages.Data(), nullptr);
        unsigned char* buffer = pages.Data();
        if (writtenBefore)
            for (std::size_t i = 0; i < kWritten; ++i)
                buffer[i] = PatternAt(i);
        {
            c_BackgroundPrefault prefault(buffer, kBytes);
            if (helperWorks)
            {
                ASSERT_TRUE(WaitUntilResident(pages, kWritten, kBytes - 2 * kMiB));
            }
            if (writtenBefore)
            {
                // Time for the helper to go on over the written bytes.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            else
            {
                constexpr std::size_t kRow = 49152;
                for (std::size_t begin = 0; begin < kWritten; begin += kRow)
                {
                    const std::size_t end = std::min(kWritten, begin + kRow);
                    for (std::size_t i = begin; i < end; ++i)
                        buffer[i] = PatternAt(i);
                    prefault.WrittenUpTo(end);
                }
            }
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < kBytes; ++i)
            wrong += buffer[i] != (i < kWritten ? PatternAt(i) : 0);
        EXPECT_EQ(wrong, 0u);
    }
}
