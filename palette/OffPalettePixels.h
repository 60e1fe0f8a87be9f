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

c_OffPaletteCount CountOffPalettePixels(const c_ColourTally& tally, const c_PaletteMatch& match);

// Gives each off-palette pixel the colour of its nearest palette entry (see
// c_PaletteMatch::NearestEntry); alpha is left alone. Changes nothing when
// the palette has no entry other than black.
c_Recolouring SnapOffPalettePixels(wxImage& image, const c_PaletteMatch& match);
