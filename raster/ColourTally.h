#pragma once

#include "raster/ColourIndex.h"

#include <cstdint>
#include <vector>

// How often one colour occurs, and where first (a pixel index in row order).
struct c_ColourCount
{
    std::uint32_t colour = 0;
    std::uint64_t count = 0;
    std::uint64_t firstPixel = 0;
};

// Pixel counts per distinct colour, in the order the colours were first
// added.
class c_ColourTally
{
public:
    void Add(std::uint32_t colour, std::uint64_t count, std::uint64_t firstPixel);
    // Adds another tally's counts; its new colours come after this one's.
    void Merge(const c_ColourTally& other);
    void Clear();

    const std::vector<c_ColourCount>& Counts() const { return m_Counts; }
    std::uint64_t TotalPixels() const;
    // The colour with the largest count; on a tie, the one added first.
    // Black when the tally is empty.
    std::uint32_t MostCommon() const;

private:
    c_ColourIndex m_Index;
    std::vector<c_ColourCount> m_Counts;
};
