/*
 * Measures lists of row spans and paints them into an image. PaintRowSpans goes through the spans
 * pixel by pixel, skips pixels that are painted already or whose colour may not be changed, and
 * joins the changed stretch of each span into the bounds it returns. Spans are not clipped here.
 */
#include "raster/RowSpans.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

namespace
{
// A pixel of the right colour that is not fully opaque still counts as unpainted; a null alpha
// means that the image has none.
bool IsPainted(const unsigned char* pixel, const unsigned char* alpha, const unsigned char* rgb)
{
    return pixel[0] == rgb[0] && pixel[1] == rgb[1] && pixel[2] == rgb[2]
        && (alpha == nullptr || *alpha == wxIMAGE_ALPHA_OPAQUE);
}
}

c_PixelRect BoundsOf(const c_RowSpans& spans)
{
    c_PixelRect bounds;
    for (const c_RowSpan& span : spans)
        if (span.begin < span.end)
            bounds = bounds.Union({span.begin, span.y, span.end - span.begin, 1});
    return bounds;
}

c_PixelRect PaintRowSpans(wxImage& image, const c_RowSpans& spans, const unsigned char* rgb,
                          const c_PaintableColours& paintable)
{
    const bool everyColour = paintable.AllowsAll();
    // Neighbouring pixels mostly share a colour: the last answer is kept.
    std::uint32_t lastColour = 0;
    // Asked for colour 0 at once, so that lastColour and lastAllowed agree before the first pixel.
    bool lastAllowed = paintable.Allows(lastColour);
    const auto allowed = [&](const unsigned char* pixel) {
        const std::uint32_t colour = PackedColour(pixel);
        if (colour != lastColour)
        {
            lastColour = colour;
            lastAllowed = paintable.Allows(colour);
        }
        return lastAllowed;
    };
    if (!image.IsOk())
        return {};
    const std::size_t width = static_cast<std::size_t>(image.GetWidth());
    unsigned char* data = image.GetData();
    unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    c_PixelRect changed;
    for (const c_RowSpan& span : spans)
    {
        const std::size_t row = static_cast<std::size_t>(span.y) * width;
        // These start values mean no change: span 4 to 9 begins with 9 and 3, which fails the test
        // after the loop. An empty span fails it too.
        int firstChanged = span.end;
        int lastChanged = span.begin - 1;
        for (int x = span.begin; x < span.end; ++x)
        {
            unsigned char* pixel = data + (row + x) * kRgbChannels;
            unsigned char* pixelAlpha = alpha != nullptr ? alpha + row + x : nullptr;
            if (IsPainted(pixel, pixelAlpha, rgb) || (!everyColour && !allowed(pixel)))
                continue;
            std::memcpy(pixel, rgb, kRgbChannels);
            if (pixelAlpha != nullptr)
                *pixelAlpha = wxIMAGE_ALPHA_OPAQUE;
            firstChanged = std::min(firstChanged, x);
            lastChanged = x;
        }
        if (firstChanged <= lastChanged)
            changed = changed.Union({firstChanged, span.y, lastChanged + 1 - firstChanged, 1});
    }
    return changed;
}
