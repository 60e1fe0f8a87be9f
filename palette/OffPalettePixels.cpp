/*
 * Counts off-palette pixels from a colour tally, without visiting the image again, and formats the
 * log lines for the result.
 */
#include "palette/OffPalettePixels.h"

#include <algorithm>

wxString OffPaletteCountLine(std::uint64_t pixels)
{
    return wxString(kOffPalettePixelsText) + wxString::Format(" : %llu\n", static_cast<unsigned long long>(pixels));
}

wxString FirstOffPalettePixelLine(std::uint64_t x, std::uint64_t y)
{
    return wxString::Format("First off-palette pixel : X : %llu Y : %llu\n", static_cast<unsigned long long>(x),
                            static_cast<unsigned long long>(y));
}

c_OffPaletteCount CountOffPalettePixels(const c_ColourTally& tally, const c_PaletteMatch& match)
{
    c_OffPaletteCount result;
    for (const c_ColourCount& count : tally.Counts())
    {
        if (!match.IsOffPalette(count.colour))
            continue;
        // The first match sets the value, because the initial 0 would win every comparison. After
        // that the smaller is kept: 40 then 12 gives 12.
        result.firstPixel = result.pixels == 0 ? count.firstPixel : std::min(result.firstPixel, count.firstPixel);
        result.pixels += count.count;
    }
    return result;
}
