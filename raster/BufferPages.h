#pragma once

#include <cstddef>

// A freshly allocated 16K map buffer is 200000 pages of 4 KiB that the
// kernel must clear on first touch, a good part of the cost of opening or
// creating a map. Asking for 2 MiB pages, where the system offers them, cuts
// that cost by about half here. Call it right after allocating, before the
// first write.
void AskForHugePages(void* buffer, std::size_t bytes);

// Hands the whole pages between begin and end back to the system, whose
// contents are no longer needed; the bytes around them stay as they are.
void GiveBackPages(unsigned char* begin, unsigned char* end);
