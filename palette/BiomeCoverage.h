#pragma once

#include "palette/Palette.h"
#include "raster/ColourTally.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

// One row of a map's biome coverage.
struct c_CoverageRow
{
    wxString name;
    // False for the off-palette row, which stands for many colours.
    bool hasColour = true;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint64_t pixels = 0;
};

// How much of a map each biome covers: one row per palette entry in palette
// order, then "Unpainted" (black), then "Off palette" (every other colour).
// A colour that several entries share counts for the first of them.
struct c_BiomeCoverage
{
    std::vector<c_CoverageRow> rows;
    std::uint64_t totalPixels = 0;

    // The row's share of the map in percent with two decimals ("0.01"),
    // rounded half up and written the same in every locale.
    wxString ShareText(const c_CoverageRow& row) const;
};

// The log lines of a coverage, as the map windows and the map check write
// them: a heading naming the map, then one line per row.
wxString CoverageHeadingLine(const wxString& title);
wxString CoverageRowLine(const c_BiomeCoverage& coverage, const c_CoverageRow& row);

c_BiomeCoverage MeasureBiomeCoverage(const c_ColourTally& tally, const c_Palette& palette);
