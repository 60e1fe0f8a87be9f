#include "raster/ZoomLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<wxString> Steps(c_ZoomLevel level, c_ZoomLevel (c_ZoomLevel::*step)() const, int count)
{
    std::vector<wxString> texts;
    for (int i = 0; i < count; ++i)
    {
        level = (level.*step)();
        texts.push_back(level.Text());
    }
    return texts;
}
}

// Out goes through every power of two down to 1/32 and stays there; In
// comes back up to 32 and stays there.
TEST(ZoomLevel, InAndOutStepThroughTheLevelsAndStopAtTheEnds)
{
    EXPECT_EQ(Steps(c_ZoomLevel::Magnified(32), &c_ZoomLevel::Out, 12),
              (std::vector<wxString>{"16", "8", "4", "2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/32", "1/32"}));
    EXPECT_EQ(Steps(c_ZoomLevel::Reduced(32), &c_ZoomLevel::In, 12),
              (std::vector<wxString>{"1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32", "32", "32"}));
}

// A magnification the slider set between two steps goes to the nearest
// step on that side.
TEST(ZoomLevel, BetweenStepsInAndOutGoToTheNextStep)
{
    const struct
    {
        int magnification;
        int in;
        int out;
    } cases[] = {{5, 8, 4}, {3, 4, 2}, {31, 32, 16}, {17, 32, 16}, {2, 4, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.magnification);
        EXPECT_EQ(c_ZoomLevel::Magnified(c.magnification).In(), c_ZoomLevel::Magnified(c.in));
        EXPECT_EQ(c_ZoomLevel::Magnified(c.magnification).Out(), c_ZoomLevel::Magnified(c.out));
    }
}

TEST(ZoomLevel, FittingIsTheLargestLevelThatShowsTheWholeMap)
{
    const struct
    {
        int mapSide;
        int viewWidth;
        int viewHeight;
        const char* level;
    } cases[] = {
        {16384, 1650, 900, "1/32"},     // 512 fits, 1024 does not
        {16384, 1650, 1024, "1/16"},    // exactly 1024 down
        {4096, 1650, 900, "1/8"},
        {4096, 4096, 4096, "1"},
        {100, 1650, 900, "9"},
        {100, 4000, 4000, "32"},
        {65536, 1000, 1000, "1/32"},    // not even 1/32 fits: the smallest
        {4100, 1024, 1024, "1/8"},      // a part block needs a pixel too
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mapSide);
        EXPECT_EQ(c_ZoomLevel::Fitting(c.mapSide, c.mapSide, c.viewWidth, c.viewHeight).Text(), c.level);
    }
}

TEST(ZoomLevel, LevelsAreClampedAndBlockSidesArePowersOfTwo)
{
    EXPECT_EQ(c_ZoomLevel::Magnified(0).Magnification(), 1);
    EXPECT_EQ(c_ZoomLevel::Magnified(99).Magnification(), 32);
    EXPECT_EQ(c_ZoomLevel::Reduced(12).BlockSide(), 8);
    EXPECT_EQ(c_ZoomLevel::Reduced(1000).BlockSide(), 32);
    EXPECT_FALSE(c_ZoomLevel::Reduced(1).IsReduced());
    EXPECT_EQ(c_ZoomLevel::Reduced(8).Magnification(), 1);
}
