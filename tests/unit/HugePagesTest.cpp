#include "png/PngCodec.h"
#include "raster/BlackMap.h"
#include "base/HugePages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
constexpr std::size_t kMiB = std::size_t(1) << 20;

bool OnHugePageBoundary(const void* buffer)
{
    return reinterpret_cast<std::uintptr_t>(buffer) % kHugePageBytes == 0;
}

// Whether this system hands out transparent huge pages to memory that asks.
bool SystemOffersHugePages()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(mode, line);
    return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
}

// Whether the kernel keeps flag among the flags of the mapping that holds
// address ("hg" marks memory advised to take huge pages).
bool MappingHasFlag(const void* address, const std::string& flag)
{
    std::ifstream maps("/proc/self/smaps");
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(maps, line))
    {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-')
            inside = begin <= wanted && wanted < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
        {
            std::istringstream flags(line.substr(line.find(':') + 1));
            for (std::string kept; flags >> kept;)
                if (kept == flag)
                    return true;
            return false;
        }
    }
    return false;
}
}

// Every size, large or small, gives memory that holds what is written to it
// to its last byte and that std::free takes back.
TEST(AllocateLargeBuffer, HoldsEveryByteOfEverySize)
{
    for (const std::size_t bytes : {std::size_t(0), std::size_t(1), kHugePageBytes - 1, kHugePageBytes,
                                    kHugePageBytes + 1, 5 * kMiB + 3})
    {
        SCOPED_TRACE(bytes);
        c_LargeBuffer buffer(AllocateLargeBuffer(bytes));
        ASSERT_NE(buffer, nullptr);
        for (std::size_t i = 0; i < bytes; ++i)
            buffer.get()[i] = static_cast<unsigned char>(i * 7 + 1);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            wrong += buffer.get()[i] != static_cast<unsigned char>(i * 7 + 1);
        EXPECT_EQ(wrong, 0u);
        if (bytes >= kHugePageBytes)
        {
            EXPECT_TRUE(OnHugePageBoundary(buffer.get()));
        }
    }
}

TEST(AllocateLargeBuffer, RefusesWhatNoMemoryHolds)
{
    EXPECT_EQ(AllocateLargeBuffer(~std::size_t(0) - kMiB), nullptr);
}

// A buffer is first written in plain pages; a map asks for huge pages once
// it is whole (a new black map, a decoded file). Whether the kernel gathers
// them depends on how fragmented its memory is, so the advice is what is
// checked, not the backing.
TEST(AllocateLargeBuffer, AsksForHugePagesOnlyOnceTheMapIsWhole)
{
    if (!SystemOffersHugePages())
        GTEST_SKIP() << "this system offers no transparent huge pages";
    // Straight from the system: the test run keeps freed memory for reuse
    // (GLIBC_TUNABLES), and memory an earlier map asked about would say
    // nothing of a fresh buffer. Larger than any map a test frees, so that
    // no freed chunk can serve it; never touched, so it costs nothing.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHugePageBytes));
    const std::size_t bytes = std::size_t(1) << 30;
    c_LargeBuffer buffer(AllocateLargeBuffer(bytes));
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(MappingHasFlag(buffer.get() + bytes / 2, "hg")) << "a fresh buffer";

    // A 2K map: its middle lies well inside a whole huge page, and the
    // advice does not depend on the side.
    const int side = 2048;
    const std::size_t middle = std::size_t(side) * side * 3 / 2;
    const wxImage black = CreateBlackMap(side);
    EXPECT_TRUE(MappingHasFlag(black.GetData() + middle, "hg")) << "a new map";
    const TempDir dir;
    for (const bool alpha : {false, true})
    {
        SCOPED_TRACE(alpha ? "RGBA file" : "RGB file");
        wxImage map = black.Copy();
        if (alpha)
            map.InitAlpha();
        std::string error;
        ASSERT_TRUE(EncodePng(map, dir.File("map.png"), error)) << error;
        wxImage decoded;
        ASSERT_TRUE(DecodePng(dir.File("map.png"), decoded, error)) << error;
        EXPECT_TRUE(MappingHasFlag(decoded.GetData() + middle, "hg"));
    }
}

// Asking is only advice: over memory already written, from an address on
// no page boundary, every byte stays as it was.
TEST(AskForHugePages, ChangesNoByte)
{
    const std::size_t bytes = 6 * kMiB + 5;
    c_LargeBuffer buffer(static_cast<unsigned char*>(std::malloc(bytes)));
    ASSERT_NE(buffer, nullptr);
    for (std::size_t i = 0; i < bytes; ++i)
        buffer.get()[i] = static_cast<unsigned char>(i * 13 + 5);
    AskForHugePages(buffer.get() + 1, bytes - 1);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        changed += buffer.get()[i] != static_cast<unsigned char>(i * 13 + 5);
    EXPECT_EQ(changed, 0u);
}

TEST(CreateLargeImage, IsAnImageOfTheSizeAskedWithoutAlpha)
{
    const wxImage image = CreateLargeImage(1500, 700);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(1500, 700));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_TRUE(OnHugePageBoundary(image.GetData()));
    EXPECT_FALSE(CreateLargeImage(0, 10).IsOk());
    EXPECT_FALSE(CreateLargeImage(10, -1).IsOk());
}
