#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

// The kernel clears each page of a fresh buffer on its first touch: a 16K
// map is 200000 pages of 4 KiB, or 384 of 2 MiB, and in 2 MiB pages it is
// ready in about a third less time. Debian gives transparent huge pages only
// to memory that asks for them, so every buffer of many MiB asks, before
// its first touch. Where the system has no huge pages, nothing changes.

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Asks for huge pages for the whole huge pages within the buffer.
void AskForHugePages(void* buffer, std::size_t bytes);

// At least bytes of memory, freed with std::free (as wxImage frees its
// pixels); from a huge page on, it starts on a huge page boundary and has
// asked for huge pages, so that every page of it can be one. Nothing is
// touched. nullptr when there is not enough memory.
unsigned char* AllocateLargeBuffer(std::size_t bytes);

struct c_FreeLargeBuffer
{
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using c_LargeBuffer = std::unique_ptr<unsigned char, c_FreeLargeBuffer>;

// A width x height image without alpha in such a buffer, its pixels not
// yet written; an invalid image when there is not enough memory.
wxImage CreateLargeImage(int width, int height);
