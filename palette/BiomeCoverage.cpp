/*
 * Turns a tally of a map's colours into rows of pixel counts and formats those rows for the log.
 * MeasureBiomeCoverage adds each counted colour to exactly one row and to the total, which
 * ShareText later divides by.
 */
#include "palette/BiomeCoverage.h"

#include "palette/BiomeName.h"
#include "palette/PaletteMatch.h"
#include "raster/PackedColour.h"

c_BiomeCoverage MeasureBiomeCoverage(const c_ColourTally& tally, const c_Palette& palette)
{
    const c_PaletteMatch match(palette);
    c_BiomeCoverage coverage;
    // Row i belongs to palette entry i, so the number EntryOf returns can index the rows directly.
    for (std::size_t i = 0; i < palette.entries.size(); ++i)
    {
        const std::uint32_t colour = match.ColourOf(static_cast<int>(i));
        coverage.rows.push_back({palette.entries[i].name, true, RedOf(colour), GreenOf(colour), BlueOf(colour), 0});
    }
    c_CoverageRow unpainted{kUnpaintedName, true, 0, 0, 0, 0};
    c_CoverageRow offPalette{kOffPaletteName, false, 0, 0, 0, 0};
    for (const c_ColourCount& count : tally.Counts())
    {
        const int entry = match.EntryOf(count.colour);
        // Black is tested first because EntryOf gives kNoEntry for it too; a black palette entry
        // therefore keeps a count of 0.
        c_CoverageRow& row = count.colour == 0                       ? unpainted
                             : entry == c_PaletteMatch::kNoEntry ? offPalette
                                                                 : coverage.rows[entry];
        row.pixels += count.count;
        coverage.totalPixels += count.count;
    }
    coverage.rows.push_back(unpainted);
    coverage.rows.push_back(offPalette);
    return coverage;
}

wxString c_BiomeCoverage::ShareText(const c_CoverageRow& row) const
{
    if (totalPixels == 0)
        return "0.00";
    // Adding half the divisor rounds half up in whole numbers: 2 pixels of 3 give (40000 + 3) / 6
    // = 6667, written "66.67".
    const std::uint64_t hundredths = (row.pixels * 20000 + totalPixels) / (2 * totalPixels);
    return wxString::Format("%llu.%02llu", static_cast<unsigned long long>(hundredths / 100),
                            static_cast<unsigned long long>(hundredths % 100));
}

wxString CoverageHeadingLine(const wxString& title)
{
    return "Biome coverage of " + title + "\n";
}

wxString CoverageRowLine(const c_BiomeCoverage& coverage, const c_CoverageRow& row)
{
    return row.name + wxString::Format(" : %llu pixels (", static_cast<unsigned long long>(row.pixels))
        + coverage.ShareText(row) + " %)\n";
}
