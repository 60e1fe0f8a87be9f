#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

// A 16K map is 200000 pages of 4 KiB, or 384 of 2 MiB: whole-map work walks
// it with fewer page lookups in huge pages. Debian gives transparent huge
// pages only to memory that asks for them. Asking before the first touch
// makes that touch take fresh 2 MiB pages, which on virtual machines whose
// host has not backed them yet costs up to six times as much as 4 KiB pages
// it reuses (measured: a first open of a 16K map took 1.7 s against 1.1 s).
// So a map's buffer is written in plain pages and asks once it is whole:
// the kernel gathers it into huge pages later, beside the painting. Where
// the system has no huge pages, nothing changes.

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Asks for huge pages for the whole huge pages within the buffer.
void AskForHugePages(void* buffer, std::size_t bytes);

// At least bytes of memory, freed with std::free (as wxImage frees its
// pixels); from a huge page on, it starts on a huge page boundary, so that
// every page of it can become one once it asks. Nothing is touched.
// nullptr when there is not enough memory.
unsigned char* AllocateLargeBuffer(std::size_t bytes);

struct c_FreeLargeBuffer
{
    void operator()(unsigned char* buffer) const { std::free(buffer); }
};
using c_LargeBuffer = std::unique_ptr<unsigned char, c_FreeLargeBuffer>;

// A width x height image without alpha in such a buffer, its pixels not
// yet written; an invalid image when there is not enough memory.
wxImage CreateLargeImage(int width, int height);
