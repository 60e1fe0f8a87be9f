#pragma once

#include "palette/PaletteMatch.h"
#include "raster/ColourTally.h"

#include <wx/image.h>

#include <cstdint>

// The pixels of a map that are neither black nor the colour of a palette
// entry: how many, and the first in row order (when there is one).
struct c_OffPaletteCount
{
    std::uint64_t pixels = 0;
    std::uint64_t firstPixel = 0;
};

// The log lines of a count, as the map windows and the map check write them.
constexpr const char* kOffPalettePixelsText = "Off-palette pixels";
wxString OffPaletteCountLine(std::uint64_t pixels);
wxString FirstOffPalettePixelLine(std::uint64_t x, std::uint64_t y);

c_OffPaletteCount CountOffPalettePixels(const c_ColourTally& tally, const c_PaletteMatch& match);
