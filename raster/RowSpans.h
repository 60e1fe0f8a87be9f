#pragma once

#include "raster/PaintableColours.h"
#include "raster/PixelRect.h"

#include <wx/image.h>

#include <vector>

// Pixels begin to end - 1 of image row y.
struct c_RowSpan
{
    int y = 0;
    int begin = 0;
    int end = 0;

    bool operator==(const c_RowSpan& o) const { return y == o.y && begin == o.begin && end == o.end; }
};

using c_RowSpans = std::vector<c_RowSpan>;

// The smallest rectangle holding every span.
c_PixelRect BoundsOf(const c_RowSpans& spans);

// Gives every pixel of the spans (which lie inside the image) the colour,
// and alpha 255 where the image has alpha. Returns the bounds of the pixels
// that were not that already: empty when nothing changed.
// Pixels whose colour paintable does not allow are left as they are.
c_PixelRect PaintRowSpans(wxImage& image, const c_RowSpans& spans, const unsigned char* rgb,
                          const c_PaintableColours& paintable = {});
