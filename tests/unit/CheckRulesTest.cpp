/*
 * Feeds rule text from string streams through ParseCheckRules, then turns the names it read into
 * packed colours with ResolveNeverTouching. Parsing needs no palette, so an unknown colour name
 * comes to light only in the second step. Each parsed pair keeps its line number, which lets that
 * later step still name the line at fault.
 */
#include "check/CheckRules.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(CheckRules, ReadsRulesWithSpacesCommentsAndLineEnds)
{
    std::istringstream in("# pipeline rules\r\n"
                          "\n"
                          "  smallest region = 64 not counting Unpainted\r\n"
                          "never touching = Deep Water |  Burnt Land \n"
                          "never touching=Snow|Unpainted\n");
    c_CheckRules rules;
    std::string error;
    ASSERT_TRUE(ParseCheckRules(in, rules, error)) << error;
    EXPECT_EQ(rules.smallestRegion, 64u);
    EXPECT_TRUE(rules.smallestRegionIgnoresUnpainted);
    ASSERT_EQ(rules.neverTouching.size(), 2u);
    EXPECT_EQ(rules.neverTouching[0].first, "Deep Water");
    EXPECT_EQ(rules.neverTouching[0].second, "Burnt Land");
    EXPECT_EQ(rules.neverTouching[0].line, 4);
    EXPECT_EQ(rules.neverTouching[1].second, "Unpainted");
}

TEST(CheckRules, RefusesALineItCannotReadWithItsNumber)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"smallest region = 64\nsmalest region = 3\n", "line 2: "},
        {"smallest region = -4\n", "line 1: "},
        {"smallest region = 0\n", "line 1: "},
        {"smallest region = 12 pixels\n", "line 1: "},
        {"smallest region = 99999999999999\n", "line 1: "},
        {"\n\nnever touching = Snow\n", "line 3: "},
        {"never touching = Snow | \n", "line 1: "},
        {"never touching = A | B | C\n", "line 1: "},
        {"Snow | Desert\n", "line 1: "},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.text);
        c_CheckRules rules;
        std::string error;
        EXPECT_FALSE(ParseCheckRules(in, rules, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the line number.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

TEST(CheckRules, NamesMustBeInThePalette)
{
    c_Palette palette;
    palette.AddEntry("Snow", 255, 255, 255);
    palette.AddEntry("Deep Water", 0, 0, 128);
    std::istringstream in("never touching = Snow | Deep Water\nnever touching = Snow | Unpainted\n"
                          "never touching = Snow | Lava\n");
    c_CheckRules rules;
    std::string error;
    ASSERT_TRUE(ParseCheckRules(in, rules, error));
    std::vector<c_ColourPair> pairs;
    EXPECT_FALSE(ResolveNeverTouching(rules, palette, pairs, error));
    EXPECT_EQ(error, "line 3: the palette has no entry named \"Lava\"");
    // With the Lava rule gone the other two resolve. The same vector is passed again, so a size of
    // two also rules out leftovers from the failed call.
    rules.neverTouching.pop_back();
    ASSERT_TRUE(ResolveNeverTouching(rules, palette, pairs, error));
    ASSERT_EQ(pairs.size(), 2u);
    // Blue is the high byte: 128 is 0x80, shifted up 16 bits.
    EXPECT_EQ(pairs[0].second, 0x800000u);
    // Unpainted resolves to black, although this palette has no such entry.
    EXPECT_EQ(pairs[1].second, 0u);
    EXPECT_EQ(pairs[0].text, "Snow touches Deep Water");
}
