#pragma once

#include "palette/PaletteMatch.h"
#include "raster/ColourTally.h"
#include "raster/Recolouring.h"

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

// For RecolourPixels: each off-palette colour becomes the colour of its
// nearest palette entry (see c_PaletteMatch::NearestEntry), every other
// colour stays. With no entry other than black nothing changes. The match
// must outlive the mapping.
ColourMapping OffPaletteSnap(const c_PaletteMatch& match);
