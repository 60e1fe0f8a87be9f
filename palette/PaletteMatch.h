#pragma once

#include "palette/Palette.h"

#include <cstdint>
#include <vector>

// Looks map colours (packed as in raster/PackedColour.h) up in a palette. Black
// means unpainted, so it belongs to no entry and is never off palette. Safe to
// use from several threads at once.
class c_PaletteMatch
{
public:
    static constexpr int kNoEntry = -1;

    explicit c_PaletteMatch(const c_Palette& palette);

    // The first entry with exactly the colour's red, green and blue, or
    // kNoEntry (always for black).
    int EntryOf(std::uint32_t colour) const;
    // Neither black nor the colour of any entry.
    bool IsOffPalette(std::uint32_t colour) const;
    // The entry nearest to the colour by the sum of squared differences of
    // red, green and blue, the first of equally near ones. A black entry is
    // never chosen; kNoEntry when the palette has no other.
    int NearestEntry(std::uint32_t colour) const;
    std::uint32_t ColourOf(int entry) const { return m_Colours[entry]; }

private:
    std::vector<std::uint32_t> m_Colours;
};
