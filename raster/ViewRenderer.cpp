/*
 * Turns a rectangle in view coordinates into an RGB image, row by row. RenderViewArea gathers the
 * document's buffers, the zoom and the background into one c_RowSource, maps each view row to an
 * image row, and either repeats the output row above or has RenderRow build a new one. RenderRow
 * copies unmagnified opaque pixels as one block; otherwise it asks PixelColour once per run of
 * equal pixels.
 */
#include "raster/ViewRenderer.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

namespace
{
long long FloorDiv(long long value, long long divisor)
{
    // Division in C++ truncates towards zero, so at zoom 4 view pixels -3 to 3 would all land in
    // cell 0; rounding down puts -3 in cell -1. The divisor must be positive.
    const long long quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// What one view row needs to know about the document and the view.
struct c_RowSource
{
    // Stays null for an invalid document; the height of 0 then sends each row to the background
    // before this is read.
    const unsigned char* data = nullptr;
    const unsigned char* alpha = nullptr;
    long long width = 0;
    long long height = 0;
    long long firstColumn = 0;
    long long zoom = 1;
    unsigned char background[kRgbChannels] = {0, 0, 0};
};

// Where the document has alpha, the picture shows it over the background,
// as drawing a bitmap with alpha onto the cleared view would.
void PixelColour(const c_RowSource& source, long long column, long long row, unsigned char* colour)
{
    if (row < 0 || row >= source.height || column < 0 || column >= source.width)
    {
        std::memcpy(colour, source.background, kRgbChannels);
        return;
    }
    const long long index = row * source.width + column;
    const unsigned char* pixel = source.data + index * kRgbChannels;
    if (source.alpha == nullptr || source.alpha[index] == wxALPHA_OPAQUE)
    {
        std::memcpy(colour, pixel, kRgbChannels);
        return;
    }
    const int alpha = source.alpha[index];
    // Adding 127 rounds to the nearest value: 200 at alpha 200 over 0 is 156.86 and comes out as
    // 157.
    for (int channel = 0; channel < kRgbChannels; ++channel)
        colour[channel] = static_cast<unsigned char>(
            (pixel[channel] * alpha + source.background[channel] * (255 - alpha) + 127) / 255);
}

void FillWithBackground(const c_RowSource& source, unsigned char* out, long long pixels)
{
    for (long long i = 0; i < pixels; ++i, out += kRgbChannels)
        std::memcpy(out, source.background, kRgbChannels);
}

void RenderRow(const c_RowSource& source, long long imageRow, long long firstViewX, int width,
               unsigned char* out)
{
    if (imageRow < 0 || imageRow >= source.height)
    {
        FillWithBackground(source, out, width);
        return;
    }
    // At zoom 1 the opaque part of the row is one copy.
    if (source.zoom == 1 && source.alpha == nullptr)
    {
        const long long firstColumn = source.firstColumn + firstViewX;
        const long long begin = std::clamp<long long>(-firstColumn, 0, width);
        // For a 10 pixel wide image starting 3 pixels into a 20 pixel row, begin is 3 and end 13,
        // leaving 7 for the background. Keeping end at or above begin makes the copy empty when
        // the image lies wholly to one side.
        const long long end = std::clamp<long long>(source.width - firstColumn, begin, width);
        FillWithBackground(source, out, begin);
        std::memcpy(out + begin * kRgbChannels, source.data + (imageRow * source.width + firstColumn + begin) * kRgbChannels,
                    std::size_t(end - begin) * kRgbChannels);
        FillWithBackground(source, out + end * kRgbChannels, width - end);
        return;
    }
    int outX = 0;
    while (outX < width)
    {
        const long long cell = FloorDiv(firstViewX + outX, source.zoom);
        // The first run may be cut short: at zoom 4 with firstViewX 6, cell 1 ends after 2 pixels
        // and the next run has 4.
        const int runEnd = static_cast<int>(std::min<long long>(width, (cell + 1) * source.zoom - firstViewX));
        unsigned char colour[kRgbChannels];
        PixelColour(source, source.firstColumn + cell, imageRow, colour);
        for (; outX < runEnd; ++outX)
            std::memcpy(out + std::size_t(outX) * kRgbChannels, colour, kRgbChannels);
    }
}
}

wxImage NewViewImage(const wxRect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return {};
    // Passing false leaves the pixels unset, so a caller has to write each one, as RenderViewArea
    // does.
    return wxImage(area.width, area.height, false);
}

wxImage RenderViewArea(const wxImage& document, int firstColumn, int firstRow, int zoom,
                       const wxRect& area, const wxColour& background)
{
    wxImage view = NewViewImage(area);
    if (!view.IsOk())
        return {};

    c_RowSource source;
    if (document.IsOk())
    {
        source.data = document.GetData();
        source.alpha = document.HasAlpha() ? document.GetAlpha() : nullptr;
        source.width = document.GetWidth();
        source.height = document.GetHeight();
    }
    source.firstColumn = firstColumn;
    source.zoom = std::max(zoom, 1);
    if (background.IsOk())
    {
        source.background[0] = background.Red();
        source.background[1] = background.Green();
        source.background[2] = background.Blue();
    }

    const std::size_t rowBytes = std::size_t(area.width) * kRgbChannels;
    unsigned char* out = view.GetData();
    // Zero is also a real image row, so the test on outY, not this value, keeps the first row from
    // copying memory before the buffer.
    long long previousImageRow = 0;
    for (int outY = 0; outY < area.height; ++outY)
    {
        unsigned char* outRow = out + std::size_t(outY) * rowBytes;
        const long long imageRow = firstRow + FloorDiv(static_cast<long long>(area.y) + outY, source.zoom);
        // A magnified image row repeats zoom times down the view.
        if (outY > 0 && imageRow == previousImageRow)
            std::memcpy(outRow, outRow - rowBytes, rowBytes);
        else
            RenderRow(source, imageRow, area.x, area.width, outRow);
        previousImageRow = imageRow;
    }
    return view;
}
