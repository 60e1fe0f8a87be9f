/*
 * Checks how map pixels are matched to palette entries and counted. c_PaletteMatch is asked about
 * single colours. The tests that paint a map pass it through TallyMapColours first, then give the
 * tally to MeasureBiomeCoverage with the palette, or to CountOffPalettePixels with a finished
 * match. Black stands apart: it means unpainted, so it belongs to no entry and still is not off
 * palette.
 */
#include "palette/BiomeCoverage.h"
#include "palette/OffPalettePixels.h"
#include "palette/PaletteMatch.h"
#include "raster/ColourRuns.h"
#include "raster/MapColours.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

namespace
{
// A new palette already holds an entry, so it is cleared first; otherwise the indexes the tests
// expect would be shifted.
c_Palette PaletteOf(std::initializer_list<std::tuple<const char*, int, int, int>> entries)
{
    c_Palette palette;
    palette.entries.clear();
    for (const auto& [name, r, g, b] : entries)
        palette.entries.push_back({name, wxColour(r, g, b)});
    return palette;
}

std::uint32_t Rgb(int r, int g, int b)
{
    return PackColour(r, g, b);
}

// Forest (0) and Woods (3) share a colour, so a lookup of it has to give 0. Black still uses up
// index 1, which is why Snow is 4.
const c_Palette kPalette = PaletteOf({{"Forest", 0, 64, 0},
                                      {"Black", 0, 0, 0},
                                      {"Desert", 255, 228, 119},
                                      {"Woods", 0, 64, 0},
                                      {"Snow", 255, 255, 255}});
}

TEST(PaletteMatch, AColourBelongsToItsFirstEntryAndBlackToNone)
{
    const c_PaletteMatch match(kPalette);
    EXPECT_EQ(match.EntryOf(Rgb(0, 64, 0)), 0);
    EXPECT_EQ(match.EntryOf(Rgb(255, 255, 255)), 4);
    EXPECT_EQ(match.EntryOf(Rgb(0, 0, 0)), c_PaletteMatch::kNoEntry);
    EXPECT_EQ(match.EntryOf(Rgb(0, 64, 1)), c_PaletteMatch::kNoEntry);
    EXPECT_FALSE(match.IsOffPalette(Rgb(0, 0, 0)));
    EXPECT_FALSE(match.IsOffPalette(Rgb(255, 228, 119)));
    EXPECT_TRUE(match.IsOffPalette(Rgb(0, 0, 1)));
}

TEST(PaletteMatch, NearestEntryBySquaredDistanceFirstOnATieNeverBlack)
{
    // In the first case A is 30 * 30 = 900 away and B 3 * 11 * 11 = 363, so B wins. In the second
    // A is 400 away and B 3 * 12 * 12 = 432, so A wins. In the last White is 65025 away and Red
    // three times that.
    const struct
    {
        const char* name;
        c_Palette palette;
        std::uint32_t colour;
        int nearest;
    } cases[] = {
        // Equal in summed absolute differences (30 and 33 against 30): the
        // squares tell them apart.
        {"squares, not absolute differences", PaletteOf({{"A", 100, 100, 130}, {"B", 111, 111, 111}}),
         Rgb(100, 100, 100), 1},
        // B is nearer in its largest difference, A in the squares.
        {"squares, not the largest difference", PaletteOf({{"A", 120, 100, 100}, {"B", 112, 112, 112}}),
         Rgb(100, 100, 100), 0},
        {"tie goes to the first", PaletteOf({{"A", 10, 0, 0}, {"B", 0, 10, 0}, {"C", 0, 0, 10}}), Rgb(0, 0, 0), 0},
        {"black is never a target", PaletteOf({{"Black", 0, 0, 0}, {"Far", 200, 200, 200}}), Rgb(1, 1, 1), 1},
        {"only black", PaletteOf({{"Black", 0, 0, 0}}), Rgb(1, 1, 1), c_PaletteMatch::kNoEntry},
        {"no entries", PaletteOf({}), Rgb(1, 1, 1), c_PaletteMatch::kNoEntry},
        {"whole channel range", PaletteOf({{"White", 255, 255, 255}, {"Red", 255, 0, 0}}), Rgb(0, 255, 255), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c_PaletteMatch(c.palette).NearestEntry(c.colour), c.nearest) << c.name;
}

// A 4096-pixel map: shared colours count for their first entry, black is
// unpainted even with a black entry, and every other colour is off palette.
TEST(BiomeCoverage, CountsEachEntryThenUnpaintedThenOffPalette)
{
    // The map starts black. Rows 0 to 24 hold 1600 Forest pixels, row 25 holds 64 of Snow and row
    // 26 has 3 + 2 off palette, which leaves 4096 - 1669 = 2427 unpainted.
    wxImage map(64, 64, true);
    map.SetRGB(wxRect(0, 0, 64, 25), 0, 64, 0);
    map.SetRGB(wxRect(0, 25, 64, 1), 255, 255, 255);
    map.SetRGB(wxRect(0, 26, 3, 1), 0, 64, 1);
    map.SetRGB(wxRect(3, 26, 2, 1), 9, 9, 9);
    const c_BiomeCoverage coverage = MeasureBiomeCoverage(TallyMapColours(map), kPalette);

    const struct
    {
        const char* name;
        std::uint64_t pixels;
        const char* share;
    } expected[] = {{"Forest", 1600, "39.06"}, {"Black", 0, "0.00"},  {"Desert", 0, "0.00"},
                    {"Woods", 0, "0.00"},      {"Snow", 64, "1.56"},   {"Unpainted", 2427, "59.25"},
                    {"Off palette", 5, "0.12"}};
    // The loop below indexes expected by the rows of coverage, so a wrong row count has to end the
    // test here.
    ASSERT_EQ(coverage.rows.size(), std::size(expected));
    EXPECT_EQ(coverage.totalPixels, 4096u);
    for (std::size_t i = 0; i < coverage.rows.size(); ++i)
    {
        EXPECT_EQ(coverage.rows[i].name, expected[i].name);
        EXPECT_EQ(coverage.rows[i].pixels, expected[i].pixels) << expected[i].name;
        EXPECT_EQ(coverage.ShareText(coverage.rows[i]), expected[i].share) << expected[i].name;
    }
    EXPECT_EQ(coverage.rows[2].green, 228);
    EXPECT_TRUE(coverage.rows[5].hasColour);
    EXPECT_FALSE(coverage.rows[6].hasColour);
}

TEST(BiomeCoverage, SharesHaveTwoDecimalsRoundedHalfUp)
{
    // 1 of 20000 is exactly 0.005 percent and rounds up, while 1 of 20001 falls just short and
    // gives 0.00. The last share is below 100 percent but rounds to it.
    const struct
    {
        std::uint64_t pixels;
        std::uint64_t total;
        const char* share;
    } cases[] = {{1600, 4096ull * 4096, "0.01"}, {1, 3, "33.33"},     {2, 3, "66.67"},
                 {1, 20000, "0.01"},           {1, 20001, "0.00"},  {7, 7, "100.00"},
                 {0, 5, "0.00"},               {268435455, 268435456, "100.00"}};
    for (const auto& c : cases)
    {
        c_BiomeCoverage coverage;
        coverage.totalPixels = c.total;
        c_CoverageRow row;
        row.pixels = c.pixels;
        EXPECT_EQ(coverage.ShareText(row), c.share) << c.pixels << " of " << c.total;
    }
}

TEST(OffPalettePixels, CountsThemAndFindsTheFirstInRowOrder)
{
    wxImage map(50, 40, true);
    map.SetRGB(wxRect(0, 0, 50, 10), 0, 64, 0);
    map.SetRGB(wxRect(30, 20, 4, 1), 1, 64, 0);
    map.SetRGB(wxRect(2, 21, 3, 1), 0, 0, 1);
    const c_PaletteMatch match(kPalette);
    const c_OffPaletteCount found = CountOffPalettePixels(TallyMapColours(map), match);
    EXPECT_EQ(found.pixels, 7u);
    // The index is y * width + x. The run at (30, 20) gives 1030 and comes before the one at (2,
    // 21), which lies further left but a row lower.
    EXPECT_EQ(found.firstPixel, 20u * 50 + 30);
    EXPECT_EQ(CountOffPalettePixels(TallyMapColours(wxImage(5, 5, true)), match).pixels, 0u);
}
