#pragma once

#include <cstddef>

// The five PNG row filter types.
enum class c_PngFilter : unsigned char
{
    Unfiltered = 0,
    Sub = 1,
    Up = 2,
    Average = 3,
    Paeth = 4
};

// Undoes the filter of one row of rowBytes bytes with bytesPerPixel bytes a
// pixel (1 to 8). above is the row above, already undone, or null for the
// first row. The result goes to out, which may be the filtered row itself
// or any place before it in the same buffer (so that rows can be closed up
// in place), but must not overlap above. False, with out untouched, when
// the filter type is not one of the five.
bool UnfilterPngRow(unsigned char filterType, const unsigned char* filtered, const unsigned char* above,
                    unsigned char* out, std::size_t rowBytes, int bytesPerPixel);
