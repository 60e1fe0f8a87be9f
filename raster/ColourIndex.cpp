#include "raster/ColourIndex.h"

namespace
{
// Up to this many colours a search costs less than a table lookup.
constexpr std::size_t kSearchedColours = 8;

std::size_t Hash(std::uint32_t colour, std::size_t mask)
{
    return ((colour * 0x9E3779B1u) >> 7) & mask;
}

std::uint64_t SlotFor(std::uint32_t colour, std::size_t number)
{
    return (std::uint64_t(colour) << 32) | (number + 1);
}

std::size_t NumberIn(std::uint64_t slot)
{
    return static_cast<std::uint32_t>(slot) - 1;
}
}

// Runs of one colour often alternate with one other across a border, so the
// colour found last is tried first.
std::size_t c_ColourIndex::Find(std::uint32_t colour, bool& added)
{
    added = false;
    if (m_Last < m_Colours.size() && m_Colours[m_Last] == colour)
        return m_Last;
    if (m_Slots.empty())
    {
        for (std::size_t i = 0; i < m_Colours.size(); ++i)
            if (m_Colours[i] == colour)
                return m_Last = i;
    }
    else
    {
        const std::uint64_t slot = m_Slots[SlotOf(colour)];
        if (slot != 0)
            return m_Last = NumberIn(slot);
    }
    added = true;
    m_Colours.push_back(colour);
    m_Last = m_Colours.size() - 1;
    if (m_Colours.size() > kSearchedColours && m_Colours.size() * 2 > m_Slots.size())
        RebuildSlots();
    else if (!m_Slots.empty())
        m_Slots[SlotOf(colour)] = SlotFor(colour, m_Last);
    return m_Last;
}

void c_ColourIndex::Clear()
{
    m_Colours.clear();
    m_Slots.clear();
    m_Last = 0;
}

// The slot that holds the colour, or the free one where it would go.
std::size_t c_ColourIndex::SlotOf(std::uint32_t colour) const
{
    const std::size_t mask = m_Slots.size() - 1;
    std::size_t slot = Hash(colour, mask);
    while (m_Slots[slot] != 0 && (m_Slots[slot] >> 32) != colour)
        slot = (slot + 1) & mask;
    return slot;
}

void c_ColourIndex::RebuildSlots()
{
    std::size_t size = 64;
    while (size < m_Colours.size() * 4)
        size *= 2;
    m_Slots.assign(size, 0);
    for (std::size_t i = 0; i < m_Colours.size(); ++i)
        m_Slots[SlotOf(m_Colours[i])] = SlotFor(m_Colours[i], i);
}
