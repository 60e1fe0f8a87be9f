#pragma once

#include "palette/Palette.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// What a pixel of a map is for a comparison: a palette entry (the first of
// its colour), Unpainted (black) or Off palette (any other colour), as an
// index into c_MapDiff::biomeNames.
using BiomeIndex = std::uint32_t;

// A from -> to pair of biomes, ordered by from, then to.
struct c_BiomePair
{
    BiomeIndex from = 0;
    BiomeIndex to = 0;

    std::uint64_t Key() const { return (std::uint64_t(from) << 32) | to; }
    static c_BiomePair OfKey(std::uint64_t key)
    {
        return {static_cast<BiomeIndex>(key >> 32), static_cast<BiomeIndex>(key)};
    }
};

// How many pixels went from one biome to another.
struct c_BiomeChange
{
    c_BiomePair pair;
    std::uint64_t pixels = 0;
};

// A region of changed pixels joined through their four sides, whatever
// they changed from or to.
struct c_ChangedArea
{
    std::uint64_t pixels = 0;
    // Its bounding box, inclusive.
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    // The pair most of its pixels changed by; on a tie, the first in
    // from -> to order.
    c_BiomePair mainChange;
    // Its first pixel in row order, as y * width + x.
    std::uint64_t firstPixel = 0;
};

// What changed between two maps of one size.
struct c_MapDiff
{
    static constexpr std::size_t kAreasListed = 20;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The palette's entry names, then "Unpainted", then "Off palette".
    std::vector<wxString> biomeNames;
    std::uint64_t changedPixels = 0;
    // Largest first; on equal counts in from -> to order.
    std::vector<c_BiomeChange> changes;
    // The largest areas, up to kAreasListed: largest first, on equal sizes
    // the one whose first pixel comes first in row order.
    std::vector<c_ChangedArea> largestAreas;
    std::uint64_t areaCount = 0;

    bool Equal() const { return changedPixels == 0; }
    std::uint64_t SmallerAreas() const { return areaCount - largestAreas.size(); }
    const wxString& NameOf(BiomeIndex biome) const { return biomeNames[biome]; }
};

// The names a comparison under this palette uses, as in c_MapDiff.
std::vector<wxString> DiffBiomeNames(const c_Palette& palette);
