/*
 * Advises the kernel to back the whole 2 MiB stretches inside a buffer with huge pages.
 */
#include "raster/BufferPages.h"

#include <cstdint>
#include <sys/mman.h>

void AskForHugePages(void* buffer, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
    const auto first = reinterpret_cast<std::uintptr_t>(buffer);
    // The start rounds up and the end down: a buffer from 3 to 9 MiB gives 4 to 8.
    const std::uintptr_t begin = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = (first + bytes) & ~(kHugePageBytes - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
