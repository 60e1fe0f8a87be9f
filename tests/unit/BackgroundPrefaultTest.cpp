#include "raster/BackgroundPrefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{
// Large enough for the helper thread to start; not a multiple of any page
// size, so the last step is partial.
constexpr std::size_t kBytes = (std::size_t(80) << 20) + 12345;

unsigned char PatternAt(std::size_t i)
{
    return static_cast<unsigned char>((i * 2654435761u) >> 13);
}
}

// The helper must never change a byte, whether the caller wrote it before
// the helper started or writes it while the helper runs.
TEST(BackgroundPrefault, LeavesEveryByteAsTheCallerWroteIt)
{
    for (const bool writtenBefore : {true, false})
    {
        SCOPED_TRACE(writtenBefore ? "written before" : "written during");
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBytes]);
        if (writtenBefore)
            for (std::size_t i = 0; i < kBytes; ++i)
                buffer[i] = PatternAt(i);
        {
            c_BackgroundPrefault prefault(buffer.get(), kBytes);
            if (!writtenBefore)
            {
                constexpr std::size_t kRow = 49152;
                for (std::size_t begin = 0; begin < kBytes; begin += kRow)
                {
                    const std::size_t end = std::min(kBytes, begin + kRow);
                    for (std::size_t i = begin; i < end; ++i)
                        buffer[i] = PatternAt(i);
                    prefault.WrittenUpTo(end);
                }
            }
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < kBytes; ++i)
            wrong += buffer[i] != PatternAt(i);
        EXPECT_EQ(wrong, 0u);
    }
}
