#pragma once

#include <cstdint>
#include <vector>

// Colours shown in place of others, looked up by packed colour (see
// PackedColour.h): a handful of palette colours, looked up once for each
// pixel of a view.
class c_ColourSwap
{
public:
    // colour is shown as shown; the first swap of a colour stays.
    void Add(std::uint32_t colour, std::uint32_t shown);
    bool IsEmpty() const { return m_Count == 0; }
    // The colour shown for colour: itself when it has no swap.
    std::uint32_t Shown(std::uint32_t colour) const
    {
        if (m_Count == 0)
            return colour;
        for (std::size_t slot = SlotOf(colour);; slot = (slot + 1) & (m_Slots.size() - 1))
        {
            const std::uint64_t held = m_Slots[slot];
            if (held == kFree)
                return colour;
            if (std::uint32_t(held >> 32) == colour)
                return std::uint32_t(held);
        }
    }
    bool operator==(const c_ColourSwap& o) const { return m_Slots == o.m_Slots; }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t(0);
    std::size_t SlotOf(std::uint32_t colour) const { return (colour * 2654435761u) >> m_Shift; }
    void Grow();

    // The colour in the high half, what is shown in the low half.
    std::vector<std::uint64_t> m_Slots;
    unsigned m_Shift = 32;
    std::size_t m_Count = 0;
};

// The colour-blind-safe display: palette entry i shown in safe colour i,
// the seven Okabe-Ito colours other than black first, then further colours
// told apart with the common forms of colour blindness, over again after
// those. Black stays black; colours of no entry keep their own.
c_ColourSwap SafeColoursFor(const std::vector<std::uint32_t>& paletteColours);
