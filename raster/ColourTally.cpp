/*
 * Counts pixels by colour and keeps the lowest first pixel given for each. The index numbers
 * colours in order of first lookup, and that number is the colour's position in m_Counts, so the
 * two must grow and be cleared together.
 */
#include "raster/ColourTally.h"

void c_ColourTally::Add(std::uint32_t colour, std::uint64_t count, std::uint64_t firstPixel)
{
    bool added = false;
    const std::size_t number = m_Index.Find(colour, added);
    if (added)
    {
        m_Counts.push_back({colour, count, firstPixel});
        return;
    }
    c_ColourCount& entry = m_Counts[number];
    entry.count += count;
    if (firstPixel < entry.firstPixel)
        entry.firstPixel = firstPixel;
}

void c_ColourTally::Merge(const c_ColourTally& other)
{
    for (const c_ColourCount& entry : other.m_Counts)
        Add(entry.colour, entry.count, entry.firstPixel);
}

void c_ColourTally::Clear()
{
    m_Index.Clear();
    m_Counts.clear();
}

std::uint64_t c_ColourTally::TotalPixels() const
{
    std::uint64_t total = 0;
    for (const c_ColourCount& entry : m_Counts)
        total += entry.count;
    return total;
}

std::uint32_t c_ColourTally::MostCommon() const
{
    const c_ColourCount* best = nullptr;
    // Strictly greater, so a tie goes to the colour added first.
    for (const c_ColourCount& entry : m_Counts)
        if (best == nullptr || entry.count > best->count)
            best = &entry;
    // An empty tally gives 0.
    return best == nullptr ? 0 : best->colour;
}
