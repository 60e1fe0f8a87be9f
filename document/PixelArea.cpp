/*
 * Converts between an image's pixels and runs of equal colour over an area. ReadColourRuns does so
 * in one go; CopyAreaPixels and then ColourRunsOf give the same runs in two steps, the second
 * needing no image. Both ways cut segments at the image's end, whereas WriteColourRuns refuses the
 * whole list for one run beyond it. Runs end with their segment, so equal colours in neighbouring
 * segments stay separate runs.
 */
#include "document/PixelArea.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <algorithm>

namespace
{
std::uint32_t ColourAt(const unsigned char* rgb, const unsigned char* alpha, std::size_t index)
{
    const std::uint32_t a = alpha != nullptr ? alpha[index] : wxIMAGE_ALPHA_OPAQUE;
    return PackedColour(rgb + index * kRgbChannels) | (a << 24);
}
}

void AddRectToArea(c_PixelArea& area, const c_PixelRect& rect, int imageWidth, int imageHeight)
{
    // In an image 100 wide and 50 high, a rectangle at x 98, y 2 of size 5 x 2 is cut to width 2
    // and adds the segments {298, 2} and {398, 2}.
    const c_PixelRect inside = rect.Intersect({0, 0, imageWidth, imageHeight});
    if (inside.IsEmpty())
        return;
    for (int y = inside.y; y < inside.y + inside.height; ++y)
        area.push_back({std::uint32_t(y) * std::uint32_t(imageWidth) + std::uint32_t(inside.x),
                        std::uint32_t(inside.width)});
}

namespace
{
// Runs of the pixels from index to end of the buffers, named as from first on.
void AddRuns(c_ColourRuns& runs, const unsigned char* rgb, const unsigned char* alpha, std::size_t index,
             std::size_t end, std::uint32_t first)
{
    // index counts in the buffers, first in the map, and the two may differ. Colours A A B at
    // buffer positions 7 to 9 with first 500 give {500, 2, A} and {502, 1, B}.
    const std::size_t start = index;
    while (index < end)
    {
        const std::uint32_t colour = ColourAt(rgb, alpha, index);
        std::size_t next = index + 1;
        while (next < end && ColourAt(rgb, alpha, next) == colour)
            ++next;
        runs.push_back({first + std::uint32_t(index - start), std::uint32_t(next - index), colour});
        index = next;
    }
}

std::size_t ClippedEnd(const c_PixelSegment& segment, std::size_t pixels)
{
    // Widened before adding: with a 64-bit size_t the sum cannot wrap as it could in 32 bits.
    return std::min<std::size_t>(std::size_t(segment.first) + segment.length, pixels);
}
}

c_ColourRuns ReadColourRuns(const wxImage& image, const c_PixelArea& area)
{
    c_ColourRuns runs;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const std::size_t pixels = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    for (const c_PixelSegment& segment : area)
        AddRuns(runs, rgb, alpha, segment.first, ClippedEnd(segment, pixels), segment.first);
    return runs;
}

c_AreaPixels CopyAreaPixels(const wxImage& image, c_PixelArea area, std::vector<unsigned char> buffer)
{
    c_AreaPixels copy;
    copy.rgb = std::move(buffer);
    const std::size_t pixels = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    std::size_t count = 0;
    for (c_PixelSegment& segment : area)
    {
        // The start is clipped too, so the difference never goes below zero: of 100 pixels, {95,
        // 10} keeps length 5 and {120, 10} gets 0. The cut length is stored back because
        // ColourRunsOf steps through the packed buffers by it.
        segment.length = std::uint32_t(ClippedEnd(segment, pixels) - std::min<std::size_t>(segment.first, pixels));
        count += segment.length;
    }
    // Allocates only when the buffer passed in is too small; its old contents are all overwritten
    // below.
    copy.rgb.resize(count * kRgbChannels);
    if (image.HasAlpha())
        copy.alpha.resize(count);
    std::size_t at = 0;
    for (const c_PixelSegment& segment : area)
    {
        std::copy_n(image.GetData() + std::size_t(segment.first) * kRgbChannels, std::size_t(segment.length) * kRgbChannels,
                    copy.rgb.data() + at * kRgbChannels);
        if (image.HasAlpha())
            std::copy_n(image.GetAlpha() + segment.first, segment.length, copy.alpha.data() + at);
        at += segment.length;
    }
    copy.area = std::move(area);
    return copy;
}

c_ColourRuns ColourRunsOf(const c_AreaPixels& pixels)
{
    c_ColourRuns runs;
    const unsigned char* alpha = pixels.alpha.empty() ? nullptr : pixels.alpha.data();
    std::size_t at = 0;
    for (const c_PixelSegment& segment : pixels.area)
    {
        // The pixels lie packed from at on, while the runs are named by their place in the map,
        // segment.first.
        AddRuns(runs, pixels.rgb.data(), alpha, at, at + segment.length, segment.first);
        at += segment.length;
    }
    return runs;
}

bool WriteColourRuns(wxImage& image, const c_ColourRuns& runs)
{
    // All runs are checked before the first is written, so a refusal leaves the image untouched.
    // The sum is taken in 64 bits, as a wrapped one could pass; a run ending exactly at the last
    // pixel is allowed.
    const std::uint64_t pixels = std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight());
    for (const c_ColourRun& run : runs)
        if (std::uint64_t(run.first) + run.length > pixels)
            return false;
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (const c_ColourRun& run : runs)
    {
        const unsigned char pixel[] = {RedOf(run.colour), GreenOf(run.colour), BlueOf(run.colour)};
        for (std::size_t index = run.first; index < std::size_t(run.first) + run.length; ++index)
            std::copy(pixel, pixel + kRgbChannels, rgb + index * kRgbChannels);
        if (alpha != nullptr)
            std::fill(alpha + run.first, alpha + run.first + run.length, static_cast<unsigned char>(run.colour >> 24));
    }
    return true;
}
