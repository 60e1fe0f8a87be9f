/*
 * Allocates map-sized pixel buffers aligned to huge pages, wraps them as images, and separately
 * asks the kernel to back a buffer with huge pages.
 */
#include "base/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

void AskForHugePages(void* buffer, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto first = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t begin = (first + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = (first + bytes) & ~(kHugePageBytes - 1);
    // Refused where the kernel has no huge pages; the buffer works as ever.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)bytes;
#endif
}

unsigned char* AllocateLargeBuffer(std::size_t bytes)
{
    // malloc(0) may return nullptr, which callers would take for a lack of memory, so at least one
    // byte is requested.
    if (bytes < kHugePageBytes)
        return static_cast<unsigned char*>(std::malloc(bytes == 0 ? 1 : bytes));
    // Whole huge pages, so that the last one can be huge too.
    const std::size_t rounded = (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    // Rounding up a size close to the largest std::size_t wraps round to a small number.
    if (rounded < bytes)
        return nullptr;
    void* buffer = nullptr;
    if (posix_memalign(&buffer, kHugePageBytes, rounded) != 0)
        return nullptr;
    return static_cast<unsigned char*>(buffer);
}

wxImage CreateLargeImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return wxImage();
    c_LargeBuffer pixels(AllocateLargeBuffer(std::size_t(width) * std::size_t(height) * 3));
    wxImage image;
    // The false lets the image own the pixels and free them later. Until Create has succeeded they
    // stay with the unique_ptr, which frees them on the early return; after it, release keeps them
    // from being freed twice.
    if (!pixels || !image.Create(width, height, pixels.get(), false))
        return wxImage();
    (void)pixels.release();
    return image;
}
