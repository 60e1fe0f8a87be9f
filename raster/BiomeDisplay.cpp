/*
 * Recolours view rows for display and draws lines where neighbouring map pixels differ.
 * ShowBiomesInRow works in place, taking each run's colour through the swap and then, unless it is
 * the highlighted one, through the dimming table. DrawBorders compares the map's own pixels, so
 * recolouring the view neither adds nor hides a line; the view pixel being covered only decides
 * between black and white.
 */
#include "raster/BiomeDisplay.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <array>

namespace
{
std::array<unsigned char, 256> DimmedChannels()
{
    std::array<unsigned char, 256> dimmed{};
    for (int channel = 0; channel < 256; ++channel)
        dimmed[std::size_t(channel)] = Dimmed(static_cast<unsigned char>(channel));
    return dimmed;
}

std::uint32_t ShownColour(std::uint32_t colour, const c_BiomeDisplay& display)
{
    // Built on the first call and then shared; it maps 0 to 85 and 255 to 170.
    static const std::array<unsigned char, 256> dimmed = DimmedChannels();
    const std::uint32_t shown = display.safeColours.Shown(colour);
    if (!display.highlighted || colour == *display.highlighted)
        return shown;
    return PackColour(dimmed[RedOf(shown)], dimmed[GreenOf(shown)], dimmed[BlueOf(shown)]);
}

void MarkBorder(unsigned char* pixel)
{
    // The weights sum to 1000, so luma is a thousand times a brightness of 0 to 255: grey 96 gives
    // 96000, which is not above the limit, and gets white.
    const int luma = pixel[0] * 299 + pixel[1] * 587 + pixel[2] * 114;
    const unsigned char line = luma > 96 * 1000 ? 0 : 255;
    pixel[0] = pixel[1] = pixel[2] = line;
}

struct c_MapPixels
{
    const unsigned char* data;
    int width;
    int height;
    std::uint32_t At(int x, int y) const { return PackedColour(data + (std::size_t(y) * width + x) * kRgbChannels); }
};
}

// Neighbouring pixels mostly share a colour: a run of one colour is looked
// up once.
void ShowBiomesInRow(unsigned char* row, int width, const c_BiomeDisplay& display)
{
    unsigned char* const end = row + std::size_t(width) * kRgbChannels;
    while (row < end)
    {
        // Copied because the loop overwrites row, while the run is still compared with the colour
        // it had.
        const unsigned char colour[kRgbChannels] = {row[0], row[1], row[2]};
        const std::uint32_t shown = ShownColour(PackedColour(colour), display);
        const unsigned char out[kRgbChannels] = {RedOf(shown), GreenOf(shown), BlueOf(shown)};
        do
        {
            row[0] = out[0];
            row[1] = out[1];
            row[2] = out[2];
            row += kRgbChannels;
        } while (row < end && row[0] == colour[0] && row[1] == colour[1] && row[2] == colour[2]);
    }
}

// Only the first view column of each cell, and the first view row, can
// hold a line: the rest of a cell is passed over.
void DrawBorders(wxImage& view, const wxRect& area, const c_ViewCells& cells, const wxImage& map)
{
    const int side = cells.magnification;
    if (side < kSmallestBorderMagnification || cells.blockSide != 1 || !map.IsOk() || !view.IsOk())
        return;
    const c_MapPixels pixels{map.GetData(), map.GetWidth(), map.GetHeight()};
    const std::size_t rowBytes = std::size_t(area.width) * kRgbChannels;
    // At or left of the view's edge, also for a negative area.x: with side 4, 10 gives -2 and -3
    // gives -1.
    const int firstCellStart = -(((area.x % side) + side) % side);
    for (int i = 0; i < area.height; ++i)
    {
        const int y = cells.CellY(area.y + i);
        if (y < 0 || y >= pixels.height)
            continue;
        unsigned char* row = view.GetData() + std::size_t(i) * rowBytes;
        const bool topOfCell = (area.y + i) % side == 0 && y > 0;
        for (int start = firstCellStart; start < area.width; start += side)
        {
            const int x = cells.CellX(area.x + std::max(start, 0));
            if (x < 0 || x >= pixels.width)
                continue;
            const std::uint32_t colour = pixels.At(x, y);
            if (topOfCell && pixels.At(x, y - 1) != colour)
                for (int j = std::max(start, 0); j < std::min(start + side, area.width); ++j)
                    MarkBorder(row + std::size_t(j) * kRgbChannels);
            // Leaves out a corner the top line has already marked, since marking it twice would
            // turn black to white. A cell that starts left of the view has its first column out of
            // sight.
            if (start >= 0 && x > 0 && pixels.At(x - 1, y) != colour && !(topOfCell && pixels.At(x, y - 1) != colour))
                MarkBorder(row + std::size_t(start) * kRgbChannels);
        }
    }
}
