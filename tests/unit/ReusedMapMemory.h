#pragma once

#include <malloc.h>

// A 4K map is 48 MiB, which glibc maps fresh from the kernel for every map
// and unmaps when the map goes. On these virtual machines faulting those
// pages in costs many times the memset that makes the map black, so a test
// that rebuilds a 4K map over and over keeps the memory in the heap while
// it lives: each map reuses the pages the one before it left. Such memory
// is not zero until the program writes it, so a map left uncleared shows.
class c_ReusedMapMemory
{
public:
    c_ReusedMapMemory()
    {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    }
    ~c_ReusedMapMemory()
    {
        // glibc's own defaults, and the kept memory given back.
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
    c_ReusedMapMemory(const c_ReusedMapMemory&) = delete;
    c_ReusedMapMemory& operator=(const c_ReusedMapMemory&) = delete;

private:
    static constexpr int kKeptBytes = 1 << 30;
};
