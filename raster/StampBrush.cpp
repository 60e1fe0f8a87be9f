/*
 * Clips the brush's rectangle to the document once, then walks only the overlap, so the inner loop
 * needs no bounds tests. Black brush pixels act as holes.
 */
#include "raster/StampBrush.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

c_PixelRect StampBrush(wxImage& document, const wxImage& brush, int left, int top)
{
    if (!document.IsOk() || !brush.IsOk())
        return {};
    const long long docWidth = document.GetWidth();
    const long long docHeight = document.GetHeight();
    const long long firstX = std::max<long long>(left, 0);
    const long long firstY = std::max<long long>(top, 0);
    // Summed in long long, because left plus the brush's width can pass the range of int.
    const long long endX = std::min<long long>(static_cast<long long>(left) + brush.GetWidth(), docWidth);
    const long long endY = std::min<long long>(static_cast<long long>(top) + brush.GetHeight(), docHeight);
    if (firstX >= endX || firstY >= endY)
        return {};

    unsigned char* docData = document.GetData();
    unsigned char* docAlpha = document.HasAlpha() ? document.GetAlpha() : nullptr;
    const unsigned char* brushData = brush.GetData();
    const long long brushWidth = brush.GetWidth();
    for (long long y = firstY; y < endY; ++y)
    {
        const long long brushRow = (y - top) * brushWidth;
        const long long docRow = y * docWidth;
        for (long long x = firstX; x < endX; ++x)
        {
            // Subtracting left turns a document column into a brush column: with left at -3,
            // column 0 reads brush column 3.
            const unsigned char* source = brushData + (brushRow + x - left) * kRgbChannels;
            if (IsBlackPixel(source))
                continue;
            std::memcpy(docData + (docRow + x) * kRgbChannels, source, kRgbChannels);
            if (docAlpha != nullptr)
                docAlpha[docRow + x] = wxIMAGE_ALPHA_OPAQUE;
        }
    }
    // The rectangle spans the whole overlap, including places where black pixels were skipped.
    return {static_cast<int>(firstX), static_cast<int>(firstY), static_cast<int>(endX - firstX),
            static_cast<int>(endY - firstY)};
}
