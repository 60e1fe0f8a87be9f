#pragma once

#include "raster/PaintableColours.h"
#include "base/Progress.h"
#include "raster/Recolouring.h"

#include <wx/image.h>

// What Smooth Borders is asked for.
struct c_SmoothingOptions
{
    int radius = 2;
    int passes = 1;
    // Whether black (unpainted) pixels may change too; they count in their
    // neighbours' neighbourhoods either way.
    bool smoothUnpainted = false;
};

constexpr int kSmallestSmoothingRadius = 1;
constexpr int kLargestSmoothingRadius = 8;
constexpr int kFewestSmoothingPasses = 1;
constexpr int kMostSmoothingPasses = 10;

// A mode filter, as GIS tools smooth categorical maps: each pass gives every
// pixel that may change the colour that holds more than half of its
// (2 r + 1) x (2 r + 1) neighbourhood (cut at the map's edges, the pixel
// itself counted), when one does; each pass works on the result of the pass
// before. A pixel may change when paintable allows its colour and, for a
// black one, when smoothUnpainted is set. So no pixel ever takes a colour
// that its neighbourhood did not hold. Options out of their ranges are taken
// as the nearest in range. Alpha is left alone.
//
// The map is worked on in place in bands of rows, each band on one of two
// threads for a map of some size, keeping only a few rows of each pass:
// the rows that a band needs from its neighbours' are copied before any is
// written. Returns what changed, recorded within the allowance; the
// progress is reported from the calling thread.
c_Recolouring SmoothBorders(wxImage& image, const c_SmoothingOptions& options, const c_PaintableColours& paintable,
                            const RecordAllowance& allowance = {}, const ProgressCallback& progress = {});

// The same in the given number of bands (1 up to the map's height), the
// first half of them on the calling thread and the rest on a helper thread.
c_Recolouring SmoothBordersInBands(wxImage& image, const c_SmoothingOptions& options,
                                   const c_PaintableColours& paintable, int bands,
                                   const RecordAllowance& allowance = {}, const ProgressCallback& progress = {});
