/*
 * Checks the name lookup against a small palette holding a black entry and two entries of one
 * colour, with near misses one step of blue away.
 */
#include "palette/BiomeName.h"

#include <gtest/gtest.h>

TEST(BiomeName, NamesTheFirstEntryOfTheColourUnpaintedForBlackOrOffPalette)
{
    c_Palette palette;
    palette.entries.clear();
    palette.AddEntry("Black entry", 0, 0, 0);
    palette.AddEntry("Forest", 0, 64, 0);
    palette.AddEntry("Snow", 255, 255, 255);
    // Shares its colour with "Forest", so the 0, 64, 0 case passes only if the earlier entry wins.
    palette.AddEntry("Pine forest", 0, 64, 0);
    const struct
    {
        unsigned char r, g, b;
        const char* name;
    } cases[] = {
        {0, 0, 0, "Unpainted"},
        {0, 64, 0, "Forest"},
        {255, 255, 255, "Snow"},
        {0, 64, 1, "Off palette"},
        {0, 0, 1, "Off palette"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BiomeNameOf(palette, c.r, c.g, c.b), c.name) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(BiomeNameOf(c_Palette(), 0, 64, 0), "Off palette");
}
