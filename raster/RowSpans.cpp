#include "raster/RowSpans.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

namespace
{
void Include(c_PixelRect& bounds, int x0, int y0, int x1, int y1)
{
    if (bounds.IsEmpty())
    {
        bounds = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    const int left = std::min(bounds.x, x0);
    const int top = std::min(bounds.y, y0);
    const int right = std::max(bounds.x + bounds.width, x1);
    const int bottom = std::max(bounds.y + bounds.height, y1);
    bounds = {left, top, right - left, bottom - top};
}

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
            Include(bounds, span.begin, span.y, span.end, span.y + 1);
    return bounds;
}

c_PixelRect PaintRowSpans(wxImage& image, const c_RowSpans& spans, const unsigned char* rgb)
{
    if (!image.IsOk())
        return {};
    const std::size_t width = static_cast<std::size_t>(image.GetWidth());
    unsigned char* data = image.GetData();
    unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    c_PixelRect changed;
    for (const c_RowSpan& span : spans)
    {
        const std::size_t row = static_cast<std::size_t>(span.y) * width;
        int firstChanged = span.end;
        int lastChanged = span.begin - 1;
        for (int x = span.begin; x < span.end; ++x)
        {
            unsigned char* pixel = data + (row + x) * kRgbChannels;
            unsigned char* pixelAlpha = alpha != nullptr ? alpha + row + x : nullptr;
            if (IsPainted(pixel, pixelAlpha, rgb))
                continue;
            std::memcpy(pixel, rgb, kRgbChannels);
            if (pixelAlpha != nullptr)
                *pixelAlpha = wxIMAGE_ALPHA_OPAQUE;
            firstChanged = std::min(firstChanged, x);
            lastChanged = x;
        }
        if (firstChanged <= lastChanged)
            Include(changed, firstChanged, span.y, lastChanged + 1, span.y + 1);
    }
    return changed;
}
