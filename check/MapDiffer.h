#pragma once

#include "check/ChangedAreaTracker.h"
#include "check/MapDiff.h"
#include "palette/Palette.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Compares two maps of one size fed to it one row of each at a time, as
// packed colours, keeping only what the report needs: the pair counts, the
// areas still open and the largest areas finished.
class c_MapDiffer
{
public:
    c_MapDiffer(std::uint32_t width, std::uint32_t height, const c_Palette& palette);

    // The next row of each map. Returns the spans of changed pixels of the
    // row, valid until the next call.
    const std::vector<c_ChangeSpan>& AddRows(const std::vector<std::uint32_t>& oldRow,
                                             const std::vector<std::uint32_t>& newRow);
    // After the last row.
    c_MapDiff Finish();

private:
    // Maps are long runs of few colours: the colour looked up last is kept.
    struct c_LastLookup
    {
        std::uint32_t colour = 0;
        BiomeIndex biome = 0;
    };
    BiomeIndex BiomeOf(std::uint32_t colour, c_LastLookup& last) const;
    void FindSpans(const std::vector<std::uint32_t>& oldRow, const std::vector<std::uint32_t>& newRow);
    void KeepIfLarge(const c_ChangedArea& area);

    c_MapDiff m_Diff;
    std::unordered_map<std::uint32_t, BiomeIndex> m_EntryOfColour;
    BiomeIndex m_Unpainted;
    BiomeIndex m_OffPalette;
    c_LastLookup m_LastOld;
    c_LastLookup m_LastNew;
    std::vector<c_ChangeSpan> m_Spans;
    std::unordered_map<std::uint64_t, std::uint64_t> m_PairPixels;
    c_ChangedAreaTracker m_Areas;
};

// Whether area a comes before b in the report: larger first, then the one
// whose first pixel comes first.
bool ListedBefore(const c_ChangedArea& a, const c_ChangedArea& b);
