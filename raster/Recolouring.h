#pragma once

#include "raster/PaintableColours.h"
#include "raster/PixelRect.h"
#include "raster/RowSpans.h"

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
    // False when the allowance refused memory: the pieces are gone, the
    // pixels were recoloured all the same.
    bool recorded = true;
    // What the allowance granted, for the caller to give back.
    std::size_t granted = 0;

    std::size_t Bytes() const;
};

// Asked for bytes before the record takes them; false drops the record. It
// is called by the working threads one at a time.
using RecordAllowance = std::function<bool(std::size_t bytes)>;

// Maps a packed colour to the colour its pixels are to take (the same colour
// to leave them). Called once per distinct colour and thread, from two
// threads at once.
using ColourMapping = std::function<std::uint32_t(std::uint32_t colour)>;

// Gives every pixel the colour that the mapping names for its red, green and
// blue; alpha is left alone. Images of 2^32 pixels or more, which no map
// reaches, are left as they are. Without an allowance the record may take
// all it needs.
c_Recolouring RecolourPixels(wxImage& image, const ColourMapping& mapping, const RecordAllowance& allowance = {});

// One pixel's change, for recolourings worked out pixel by pixel.
struct c_PixelChange
{
    std::uint32_t pixel = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
};

// Paints the changes (in any order, each pixel once) and records them, as
// far as the allowance lets the record grow.
c_Recolouring RecolourEachPixel(wxImage& image, std::vector<c_PixelChange> changes,
                                const RecordAllowance& allowance = {});

// Gives the colour to every pixel of the spans (in row order, inside the
// image) whose colour paintable allows, and records the runs it changed:
// the cost follows the spans' area, the record their runs of one colour.
c_Recolouring RecolourSpans(wxImage& image, const c_RowSpans& spans, std::uint32_t colour,
                            const c_PaintableColours& paintable, const RecordAllowance& allowance = {});

// A recolouring worked out by its own rule, recorded within an allowance.
using RecolourWork = std::function<c_Recolouring(wxImage& image, const RecordAllowance& allowance)>;

// Gives each changed run its colours from before the recolouring (undo) or
// after it (redo).
void ApplyRecolouring(wxImage& image, const c_Recolouring& recolouring, bool after);
