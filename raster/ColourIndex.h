#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Numbers distinct packed colours 0, 1, 2, ... in the order they are first
// looked up. A map holds few colours, so the first ones are found by a short
// search; a hash table takes over when many colours turn up.
class c_ColourIndex
{
public:
    // The colour's number; added tells whether it was new.
    std::size_t Find(std::uint32_t colour, bool& added);
    void Clear();

private:
    std::size_t SlotOf(std::uint32_t colour) const;
    void RebuildSlots();

    std::vector<std::uint32_t> m_Colours;
    // Open addressing: the colour in the high half of a slot and its number
    // + 1 in the low half, so a lookup touches one slot; 0 is a free slot.
    // Empty while the colours are few enough to search.
    std::vector<std::uint64_t> m_Slots;
    std::size_t m_Last = 0;
};
