/*
 * Rounds the start up and the end down to page boundaries, since the kernel drops whole pages and
 * the neighbours' bytes must survive.
 */
#include "base/BufferPages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void GiveBackPages(unsigned char* begin, unsigned char* end)
{
    const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + pageBytes - 1) & ~(pageBytes - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(pageBytes - 1);
    // With 4096-byte pages, addresses 5000 to 13000 give back 8192 to 12288; a range holding no
    // whole page gives back nothing.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
