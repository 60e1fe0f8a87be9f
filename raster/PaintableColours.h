#pragma once

#include "raster/PackedColour.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The colours that painting may change ("paint only on"): a pixel of any
// other colour is protected. Empty means every colour may change. A map
// holds a handful of colours, so a sorted list is as quick as a hash here.
class c_PaintableColours
{
public:
    c_PaintableColours() = default;
    explicit c_PaintableColours(std::vector<std::uint32_t> colours) : m_Colours(std::move(colours))
    {
        std::sort(m_Colours.begin(), m_Colours.end());
        m_Colours.erase(std::unique(m_Colours.begin(), m_Colours.end()), m_Colours.end());
    }

    bool AllowsAll() const { return m_Colours.empty(); }
    bool Allows(std::uint32_t packed) const
    {
        return m_Colours.empty() || std::binary_search(m_Colours.begin(), m_Colours.end(), packed);
    }
    bool Allows(const unsigned char* rgb) const { return m_Colours.empty() || Allows(PackedColour(rgb)); }
    const std::vector<std::uint32_t>& Colours() const { return m_Colours; }
    bool operator==(const c_PaintableColours& other) const { return m_Colours == other.m_Colours; }

private:
    std::vector<std::uint32_t> m_Colours;
};
