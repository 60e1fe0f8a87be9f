/*
 * Checks the row spans made for rectangles, ellipses and polygons by painting them into a grid and
 * comparing each pixel with a separate test of whether it is inside. GridOf turns spans into the
 * grid and checks their form on the way; ExpectGrid then compares the grid with the test. The
 * random shapes come from fixed seeds, so a failing case comes back on the next run.
 */
#include "raster/ShapeSpans.h"
#include "support/ShapeCentres.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Shapes against a plain test of every pixel centre, written apart from the
// span code: a pixel's centre is (x + 0.5, y + 0.5), a corner's the centre
// of its pixel.
namespace
{
using ShapeGrid = std::vector<std::vector<bool>>;

ShapeGrid GridOf(const c_RowSpans& spans, int width, int height)
{
    ShapeGrid grid(height, std::vector<bool>(width, false));
    int lastY = -1;
    for (const c_RowSpan& span : spans)
    {
        // Equal rows are allowed, as a row of a concave or self-crossing polygon can need several
        // spans.
        EXPECT_GE(span.y, lastY) << "spans in row order";
        lastY = span.y;
        EXPECT_LT(span.begin, span.end);
        EXPECT_GE(span.begin, 0);
        EXPECT_LE(span.end, width);
        for (int x = span.begin; x < span.end; ++x)
        {
            // Spans leave out their end, so {y, 3, 5} paints 3 and 4, and two spans meeting at 5
            // don't overlap.
            EXPECT_FALSE(grid[span.y][x]) << "a pixel in two spans";
            grid[span.y][x] = true;
        }
    }
    return grid;
}

void ExpectGrid(const ShapeGrid& got, int width, int height, const std::function<bool(int, int)>& inside)
{
    // Counts up only on a mismatch and reports the first five, so a wholly wrong shape doesn't
    // flood the output.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (got[y][x] != inside(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << (got[y][x] ? " painted" : " missed");
}
}

TEST(ShapeSpans, RectanglesHoldBothCornersAndAreClippedToTheMap)
{
    // Corners in order, corners swapped, a single pixel, and two rectangles reaching over the
    // map's edges. The last keeps only columns 60 to 63 of rows 1 and 2.
    const struct
    {
        c_PixelPoint a, b;
    } cases[] = {{{3, 4}, {10, 12}}, {{10, 12}, {3, 4}}, {{5, 5}, {5, 5}}, {{-4, -2}, {6, 70}}, {{60, 1}, {90, 2}}};
    for (const auto& c : cases)
    {
        const ShapeGrid grid = GridOf(RectangleSpans(c.a, c.b, 64, 48), 64, 48);
        ExpectGrid(grid, 64, 48, [&](int x, int y) {
            return x >= std::min(c.a.x, c.b.x) && x <= std::max(c.a.x, c.b.x) && y >= std::min(c.a.y, c.b.y)
                && y <= std::max(c.a.y, c.b.y);
        });
    }
}

TEST(ShapeSpans, EllipsesHoldEveryCentreInsideOrOnThem)
{
    std::mt19937 random(7);
    // The range goes beyond the 80 by 60 map on all sides, so many ellipses are clipped, and the
    // two corners come in any order.
    std::uniform_int_distribution<int> coordinate(-20, 100);
    std::vector<std::pair<c_PixelPoint, c_PixelPoint>> cases = {
        {{0, 0}, {0, 0}}, {{0, 0}, {1, 1}}, {{2, 2}, {4, 4}}, {{0, 0}, {79, 59}}, {{10, 5}, {11, 40}}};
    for (int i = 0; i < 60; ++i)
        cases.push_back({{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
    for (const auto& [a, b] : cases)
    {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
        const ShapeGrid grid = GridOf(EllipseSpans(a, b, 80, 60), 80, 60);
        ExpectGrid(grid, 80, 60, [&](int x, int y) { return CentreInEllipse(a, b, x, y); });
    }
}

TEST(ShapeSpans, PolygonsFollowTheEvenOddRuleWithLeftAndTopEdgesIn)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-10, 70);
    std::vector<std::vector<c_PixelPoint>> cases = {
        {{2, 2}, {10, 2}, {10, 8}, {2, 8}},                       // a square: right and bottom edges out
        {{5, 0}, {10, 10}, {0, 10}},                              // a triangle
        {{0, 0}, {20, 0}, {0, 20}, {20, 20}},                     // a bow tie crossing itself
        {{1, 1}, {30, 1}, {30, 30}, {1, 30}, {10, 10}, {20, 10}}, // a star-ish with an overlap
        {{3, 3}, {3, 3}, {9, 3}},                                 // degenerate: no area
    };
    for (int i = 0; i < 60; ++i)
    {
        // Between 3 and 11 corners. Placed at random, they often give polygons that cross
        // themselves, where the even-odd rule matters.
        std::vector<c_PixelPoint> corners(3 + i % 9);
        for (c_PixelPoint& corner : corners)
            corner = {coordinate(random), coordinate(random)};
        cases.push_back(corners);
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "polygon " << i);
        const ShapeGrid grid = GridOf(PolygonSpans(cases[i], 64, 48), 64, 48);
        ExpectGrid(grid, 64, 48, [&](int x, int y) { return CentreInPolygon(cases[i], x, y); });
    }
}

// Two squares sharing an edge share no pixel and leave none out.
TEST(ShapeSpans, PolygonsSharingAnEdgeTileWithoutOverlap)
{
    // The shared edge is x = 5. A left edge is in and a right edge out, so this square holds
    // columns 0 to 4 and the next one 5 to 8; together they are the 0 to 8 of the whole.
    const ShapeGrid left = GridOf(PolygonSpans({{0, 0}, {5, 0}, {5, 7}, {0, 7}}, 16, 16), 16, 16);
    const ShapeGrid right = GridOf(PolygonSpans({{5, 0}, {9, 0}, {9, 7}, {5, 7}}, 16, 16), 16, 16);
    const ShapeGrid whole = GridOf(PolygonSpans({{0, 0}, {9, 0}, {9, 7}, {0, 7}}, 16, 16), 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_FALSE(left[y][x] && right[y][x]) << x << "," << y;
            // Catches a gap along the edge as well as a pixel outside the whole.
            EXPECT_EQ(left[y][x] || right[y][x], whole[y][x]) << x << "," << y;
        }
}

TEST(ShapeSpans, ShiftMakesTheCornerASquaresInTheDirectionDragged)
{
    // The longer of the two distances sets the side, and each axis keeps its own direction. Here 5
    // across beats 2 down, giving (15, 15). Next, 7 down beats 2 to the left, so x becomes 10 - 7
    // = 3.
    EXPECT_EQ(SquareCorner({10, 10}, {15, 12}), (c_PixelPoint{15, 15}));
    EXPECT_EQ(SquareCorner({10, 10}, {8, 17}), (c_PixelPoint{3, 17}));
    EXPECT_EQ(SquareCorner({10, 10}, {4, 7}), (c_PixelPoint{4, 4}));
}
