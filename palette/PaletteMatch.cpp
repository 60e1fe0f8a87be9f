/*
 * Packs the palette's colours once, then answers exact and nearest lookups by linear search over
 * that list.
 */
#include "palette/PaletteMatch.h"

#include "raster/PackedColour.h"

#include <algorithm>

namespace
{
int Squared(int difference)
{
    return difference * difference;
}

int DistanceSquared(std::uint32_t a, std::uint32_t b)
{
    return Squared(RedOf(a) - RedOf(b)) + Squared(GreenOf(a) - GreenOf(b)) + Squared(BlueOf(a) - BlueOf(b));
}
}

c_PaletteMatch::c_PaletteMatch(const c_Palette& palette)
{
    // Black and repeated colours are kept, so a position here is also the palette's entry number.
    m_Colours.reserve(palette.entries.size());
    for (const c_PaletteEntry& entry : palette.entries)
        m_Colours.push_back(PackedColourOf(entry.colour));
}

// Each distinct colour of a map is looked up once, in a palette of tens of
// entries: a search is all it takes.
int c_PaletteMatch::EntryOf(std::uint32_t colour) const
{
    // Without this test a black palette entry would claim the unpainted pixels.
    if (colour == kPackedBlack)
        return kNoEntry;
    const auto found = std::find(m_Colours.begin(), m_Colours.end(), colour);
    return found == m_Colours.end() ? kNoEntry : static_cast<int>(found - m_Colours.begin());
}

bool c_PaletteMatch::IsOffPalette(std::uint32_t colour) const
{
    return colour != kPackedBlack && EntryOf(colour) == kNoEntry;
}

int c_PaletteMatch::NearestEntry(std::uint32_t colour) const
{
    int nearest = kNoEntry;
    int nearestDistance = 0;
    for (std::size_t i = 0; i < m_Colours.size(); ++i)
    {
        if (m_Colours[i] == kPackedBlack)
            continue;
        const int distance = DistanceSquared(colour, m_Colours[i]);
        // The strict comparison keeps the earlier of equally near entries. Between (0, 64, 0) and
        // (255, 228, 119), the colour (100, 100, 100) takes the first: 21296 against 40770.
        if (nearest == kNoEntry || distance < nearestDistance)
        {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}
