#include "raster/PackedColour.h"
#include "raster/ReducedViews.h"
#include "ImageTestImages.h"
#include "support/BlockColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
const wxColour kBackground(12, 34, 56);

// The view worked out block by block: each pixel's block tallied in row
// order, the largest count winning and the colour met first on a tie.
wxImage ExpectedView(const wxImage& map, int side, int firstX, int firstY, const wxRect& area)
{
    wxImage view(area.width, area.height, false);
    for (int vy = 0; vy < area.height; ++vy)
        for (int vx = 0; vx < area.width; ++vx)
        {
            const int bx = firstX + area.x + vx;
            const int by = firstY + area.y + vy;
            std::uint32_t colour = PackedColourOf(kBackground);
            if (bx >= 0 && by >= 0 && bx * side < map.GetWidth() && by * side < map.GetHeight())
            {
                colour = MostCommonOfBlock(map, bx * side, by * side, side);
            }
            view.SetRGB(vx, vy, RedOf(colour), GreenOf(colour), BlueOf(colour));
        }
    return view;
}

::testing::AssertionResult SameView(const wxImage& shown, const wxImage& expected)
{
    if (shown.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < expected.GetHeight(); ++y)
        for (int x = 0; x < expected.GetWidth(); ++x)
            if (PackedColourAt(shown, x, y) != PackedColourAt(expected, x, y))
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

void Paint(wxImage& map, const wxRect& rect, unsigned char r, unsigned char g, unsigned char b)
{
    map.SetRGB(rect.Intersect(wxRect(map.GetSize())), r, g, b);
}
}

// Every block side, on a speckled map (a colour per pixel, ties
// everywhere) and a map of regions, whose sides are no multiple of the
// blocks: part blocks at the right and bottom, the background beyond, a
// view scrolled so that it starts before the map and one inside it.
TEST(ReducedViews, EachViewPixelHasTheMostCommonColourOfItsBlock)
{
    const wxImage speckled = MakeSpeckledImage(203, 150, 5);
    const wxImage regions = MakeRegionImage(1000, 900, false);
    for (int side : {2, 4, 8, 16, 32})
        for (const wxImage* map : {&speckled, &regions})
        {
            const struct
            {
                int firstX, firstY;
                wxRect area;
            } cases[] = {{0, 0, wxRect(0, 0, 120, 90)}, {-3, -2, wxRect(1, 2, 40, 30)}, {5, 3, wxRect(7, 0, 200, 80)}};
            for (const auto& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "side " << side << ", map " << map->GetWidth() << ", first "
                                                << c.firstX << "," << c.firstY);
                c_ReducedViews views;
                const wxImage shown = views.Render(*map, side, c.firstX, c.firstY, c.area, kBackground);
                EXPECT_TRUE(SameView(shown, ExpectedView(*map, side, c.firstX, c.firstY, c.area)));
            }
        }
}

// The majority wins though met last; a tie goes to the colour met first in
// row order, never to a blend of the two.
TEST(ReducedViews, MajorityWinsAndTiesGoToTheColourMetFirst)
{
    const std::uint32_t a = PackColour(200, 0, 0), b = PackColour(0, 0, 200), c = PackColour(0, 200, 0);
    const struct
    {
        const char* name;
        int side;
        std::vector<std::uint32_t> block;  // row by row
        std::uint32_t shown;
    } cases[] = {
        {"two by two, diagonal tie", 2, {a, b, b, a}, a},
        {"two by two, pair met last", 2, {a, b, c, c}, c},
        {"two by two, pair down the left", 2, {b, a, b, c}, b},
        {"two by two, all different", 2, {c, a, b, 0}, c},
        {"four by four, half and half", 4, {a, a, a, a, a, a, a, a, b, b, b, b, b, b, b, b}, a},
        {"four by four, majority last", 4, {a, a, a, a, a, b, b, b, b, b, b, b, c, c, c, b}, b},
        {"four by four, one different", 4, {a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, c}, a},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        wxImage map(8, 8, true);
        for (int i = 0; i < test.side * test.side; ++i)
        {
            const std::uint32_t colour = test.block[i];
            map.SetRGB(i % test.side, i / test.side, RedOf(colour), GreenOf(colour), BlueOf(colour));
        }
        c_ReducedViews views;
        const wxImage shown = views.Render(map, test.side, 0, 0, wxRect(0, 0, 1, 1), kBackground);
        EXPECT_EQ(PackedColourAt(shown, 0, 0), test.shown);
    }
}

// The kept copies follow each change they are told of, block by block,
// and a change they are not told of does not show: they are not read
// again from the map as a whole.
TEST(ReducedViews, KeptCopiesFollowTheChangesTheyAreToldOf)
{
    wxImage map = MakeRegionImage(1024, 1024, false);
    c_ReducedViews views;
    const wxRect area(0, 0, 64, 64);
    for (int side : {8, 16, 32})
        views.Render(map, side, 0, 0, area, kBackground);
    const struct
    {
        const char* name;
        wxRect painted;
    } cases[] = {{"a stamp", wxRect(100, 100, 40, 40)}, {"across blocks", wxRect(250, 7, 300, 9)},
                 {"the corner", wxRect(1000, 1000, 50, 50)}, {"a whole block", wxRect(512, 512, 32, 32)}};
    int colour = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Paint(map, c.painted, 9, 99, static_cast<unsigned char>(colour++));
        views.MapChanged({c.painted.x, c.painted.y, c.painted.width, c.painted.height});
        for (int side : {8, 16, 32})
            EXPECT_TRUE(SameView(views.Render(map, side, 0, 0, area, kBackground), ExpectedView(map, side, 0, 0, area)))
                << "side " << side;
    }
    const wxImage before = views.Render(map, 32, 0, 0, area, kBackground);
    Paint(map, wxRect(0, 0, 64, 64), 1, 2, 3);
    EXPECT_TRUE(SameView(views.Render(map, 32, 0, 0, area, kBackground), before));
}

TEST(ReducedViews, KeptCopiesHoldOnePixelABlock)
{
    const wxImage map = MakeRegionImage(1024, 512, false);
    c_ReducedViews views;
    EXPECT_EQ(views.HeldBytes(), 0u);
    views.Render(map, 4, 0, 0, wxRect(0, 0, 10, 10), kBackground);
    EXPECT_EQ(views.HeldBytes(), 0u);
    for (int side : {8, 16, 32})
        views.Render(map, side, 0, 0, wxRect(0, 0, 10, 10), kBackground);
    EXPECT_EQ(views.HeldBytes(), 3u * (128 * 64 + 64 * 32 + 32 * 16));
}
