/*
 * Checks how numbers and lines are read from text: a number may have blanks before it and other
 * text after it, and a line loses its ending in either style.
 */
#include "common/DecimalNumber.h"
#include "common/TextLines.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(ParseDecimalInt32, FollowsTheFileRule)
{
    struct Case
    {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // Reading stops at the first non-digit, so "0x1F" gives 0, but a sign needs its digit right
    // behind it.
    const Case cases[] = {
        {"0", 0},
        {"255", 255},
        {"  \t 7 apples", 7},
        {"+12", 12},
        {"-1", -1},
        {"0x1F", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+ 5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimalInt32(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadTextLine, DropsCarriageReturnOfLineEnd)
{
    // The third line is only a line end and comes back empty, not skipped.
    std::istringstream in("a\r\nb\n\r\nlast");
    std::string line;
    std::vector<std::string> lines;
    while (ReadTextLine(in, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
}
