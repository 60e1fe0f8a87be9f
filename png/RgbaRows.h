#pragma once

#include <cstddef>

// wxImage keeps alpha apart from the colour bytes; PNG rows interleave them.
void InterleaveRgba(const unsigned char* rgb, const unsigned char* alpha, unsigned char* rgba, std::size_t pixels);
void SplitRgba(const unsigned char* rgba, unsigned char* rgb, unsigned char* alpha, std::size_t pixels);
