#pragma once

#include "raster/PixelRect.h"

#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <vector>

// A run of pixels, in row order, that a recolouring changed.
struct c_RecolouredRun
{
    std::uint32_t firstPixel = 0;
    std::uint32_t length = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};

// What a recolouring changed: enough to take it back or to do it again.
struct c_Recolouring
{
    // The changed runs in row order, kept in pieces: a growing list is never
    // copied, so memory is only touched once (fresh pages are costly).
    std::vector<std::vector<c_RecolouredRun>> pieces;
    std::uint64_t pixels = 0;
    // The smallest rectangle that holds every changed pixel.
    c_PixelRect bounds;

    std::size_t Bytes() const;
};

// Maps a packed colour to the colour its pixels are to take (the same colour
// to leave them). Called once per distinct colour and thread, from two
// threads at once.
using ColourMapping = std::function<std::uint32_t(std::uint32_t colour)>;

// Gives every pixel the colour that the mapping names for its red, green and
// blue; alpha is left alone. Images of 2^32 pixels or more, which no map
// reaches, are left as they are.
c_Recolouring RecolourPixels(wxImage& image, const ColourMapping& mapping);

// One pixel's change, for recolourings worked out pixel by pixel.
struct c_PixelChange
{
    std::uint32_t pixel = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};

// Paints the changes (in any order, each pixel once) and records them.
c_Recolouring RecolourEachPixel(wxImage& image, std::vector<c_PixelChange> changes);

// Gives each changed run its colours from before the recolouring (undo) or
// after it (redo).
void ApplyRecolouring(wxImage& image, const c_Recolouring& recolouring, bool after);
