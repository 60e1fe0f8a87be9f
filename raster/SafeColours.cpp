/*
 * Builds the table that shows palette colours in colours that are easier to tell apart.
 * SafeColoursFor deals out the safe colours in order and stores each pair through
 * c_ColourSwap::Add, which keeps them in an open-addressed hash table that Grow enlarges.
 */
#include "raster/SafeColours.h"

#include "raster/PackedColour.h"

#include <unordered_set>

namespace
{
// Okabe and Ito's set without black, then Paul Tol's muted set with its
// pale grey: each set is told apart by people with protanopia,
// deuteranopia and tritanopia.
constexpr std::uint32_t kSafeColours[][3] = {
    {230, 159, 0},   {86, 180, 233},  {0, 158, 115},   {240, 228, 66},  {0, 114, 178},   {213, 94, 0},
    {204, 121, 167}, {51, 34, 136},   {136, 204, 238}, {68, 170, 153},  {17, 119, 51},   {153, 153, 51},
    {221, 204, 119}, {204, 102, 119}, {136, 34, 85},   {170, 68, 153},  {221, 221, 221},
};
constexpr std::size_t kSafeColourCount = sizeof kSafeColours / sizeof kSafeColours[0];
}

void c_ColourSwap::Add(std::uint32_t colour, std::uint32_t shown)
{
    if (Shown(colour) != colour || colour == shown)
        return;
    // At most half the slots are ever taken, so the probing here and in Shown always meets a free
    // one. With 16 slots the ninth swap makes the table grow to 32.
    if ((m_Count + 1) * 2 > m_Slots.size())
        Grow();
    std::size_t slot = SlotOf(colour);
    while (m_Slots[slot] != kFree)
        slot = (slot + 1) & (m_Slots.size() - 1);
    m_Slots[slot] = (std::uint64_t(colour) << 32) | shown;
    ++m_Count;
}

void c_ColourSwap::Grow()
{
    std::vector<std::uint64_t> held;
    for (const std::uint64_t slot : m_Slots)
        if (slot != kFree)
            held.push_back(slot);
    m_Slots.assign(m_Slots.empty() ? 16 : m_Slots.size() * 2, kFree);
    // The shift keeps as many top bits of the hash as the table needs: 16 slots give 28, leaving
    // four bits.
    m_Shift = 32;
    for (std::size_t size = m_Slots.size(); size > 1; size >>= 1)
        --m_Shift;
    m_Count = 0;
    for (const std::uint64_t slot : held)
        Add(std::uint32_t(slot >> 32), std::uint32_t(slot));
}

c_ColourSwap SafeColoursFor(const std::vector<std::uint32_t>& paletteColours)
{
    c_ColourSwap swap;
    std::unordered_set<std::uint32_t> seen;
    std::size_t next = 0;
    for (const std::uint32_t colour : paletteColours)
    {
        // Black and repeated colours use up no safe colour: black, red, red, blue gives red the
        // first and blue the second.
        if (colour == kPackedBlack || !seen.insert(colour).second)
            continue;
        const std::uint32_t* safe = kSafeColours[next++ % kSafeColourCount];
        swap.Add(colour, PackColour(static_cast<unsigned char>(safe[0]), static_cast<unsigned char>(safe[1]),
                                    static_cast<unsigned char>(safe[2])));
    }
    return swap;
}
