/*
 * Checks c_Palette in memory, without files: its starting state, access by index and adding of
 * entries. The error member carries state from call to call. GetEntry and AddEntry set it on
 * failure and clear it on success, while GetColour leaves it as it was, so several tests bring it
 * to a known value first.
 */
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{
void ExpectColour(const wxColour& colour, int red, int green, int blue)
{
    EXPECT_TRUE(colour.IsOk());
    EXPECT_EQ(colour.Red(), red);
    EXPECT_EQ(colour.Green(), green);
    EXPECT_EQ(colour.Blue(), blue);
}
}

TEST(Palette, StartsWithBlackAndTheErrorFlagSet)
{
    c_Palette palette;
    EXPECT_EQ(palette.Count(), 1u);
    EXPECT_TRUE(palette.error);

    c_PaletteEntry entry;
    EXPECT_TRUE(palette.GetEntry(0, entry));
    EXPECT_FALSE(palette.error);
    EXPECT_EQ(entry.name, "Black");
    ExpectColour(entry.colour, 0, 0, 0);
}

TEST(Palette, GetEntryOutOfRangeSetsErrorAndLeavesTheEntryAlone)
{
    // Index 1 is the first one past the single Black entry. The largest index would wrap to 0 in a
    // check that adds one to it.
    for (const std::uint32_t index : {1u, std::numeric_limits<std::uint32_t>::max()})
    {
        SCOPED_TRACE(index);
        c_Palette palette;
        c_PaletteEntry entry{"Snow", wxColour(255, 255, 255)};
        c_PaletteEntry black;
        // This success clears the flag that a new palette starts with, so the flag checked below
        // comes from the failed call.
        ASSERT_TRUE(palette.GetEntry(0, black));

        EXPECT_FALSE(palette.GetEntry(index, entry));
        EXPECT_TRUE(palette.error);
        EXPECT_EQ(entry.name, "Snow");
        ExpectColour(entry.colour, 255, 255, 255);
    }
}

TEST(Palette, GetColourOutOfRangeIsBlackAndKeepsTheErrorFlag)
{
    c_Palette palette;
    palette.AddEntry("Forest", 0, 64, 0);
    ExpectColour(palette.GetColour(1), 0, 64, 0);

    for (const bool flag : {false, true})
    {
        palette.error = flag;
        ExpectColour(palette.GetColour(palette.Count()), 0, 0, 0);
        EXPECT_EQ(palette.error, flag);
    }

    // Without entries even index 0 is out of range. The flag is still the one set at construction.
    c_Palette empty;
    empty.entries.clear();
    ExpectColour(empty.GetColour(0), 0, 0, 0);
    EXPECT_TRUE(empty.error);
}

TEST(Palette, AddEntryRefusesOnlyAnExactlyEqualName)
{
    c_Palette palette;
    ASSERT_TRUE(palette.AddEntry("Forest", 0, 64, 0));
    EXPECT_FALSE(palette.error);

    // A different colour does not help: the name alone decides, and the first entry keeps its own
    // colour.
    EXPECT_FALSE(palette.AddEntry("Forest", 1, 2, 3));
    EXPECT_TRUE(palette.error);
    EXPECT_EQ(palette.Count(), 2u);
    ExpectColour(palette.GetColour(1), 0, 64, 0);

    // Case, a trailing blank or a prefix make a different name.
    for (const char* name : {"forest", "Forest ", "Fores"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(palette.AddEntry(name, 9, 8, 7));
        // The first pass also shows that a success clears the flag left by the refused Forest.
        EXPECT_FALSE(palette.error);
    }
    EXPECT_EQ(palette.Count(), 5u);

    // Black, Forest and the three variants make five entries, so the last one added is at index 4.
    c_PaletteEntry last;
    ASSERT_TRUE(palette.GetEntry(4, last));
    EXPECT_EQ(last.name, "Fores");
    ExpectColour(last.colour, 9, 8, 7);
}
