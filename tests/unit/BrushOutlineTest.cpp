/*
 * Checks the brush outline against a slow, separate reckoning of which view pixels show painted
 * cells. Blob makes the spans of a brush, OutlineOf turns them into light and dark rectangles,
 * Covered spreads those into single view pixels, and c_PaintedView works out which cell a view
 * pixel shows and whether it is painted. The second test covers brushes too small for an outline,
 * where a cross takes its place.
 */
#include "raster/BrushOutline.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace
{
using c_Pixels = std::set<std::pair<int, int>>;

c_Pixels Covered(const std::vector<c_PixelRect>& lines)
{
    c_Pixels pixels;
    for (const c_PixelRect& line : lines)
        for (int y = line.y; y < line.y + line.height; ++y)
            for (int x = line.x; x < line.x + line.width; ++x)
                pixels.insert({x, y});
    return pixels;
}

// Whether the view pixel shows a cell that holds a painted map pixel.
class c_PaintedView
{
public:
    c_PaintedView(const c_RowSpans& spans, const c_ZoomLevel& level, c_PixelPoint first)
        : m_Level(level), m_First(first)
    {
        // Cells are numbered over the whole map, not the view. One painted map pixel is enough to
        // mark its cell: at 1/4, pixel 33 marks cell 8.
        for (const c_RowSpan& span : spans)
            for (int x = span.begin; x < span.end; ++x)
                m_Cells.insert({x / level.BlockSide(), span.y / level.BlockSide()});
    }
    bool At(int x, int y) const
    {
        const int m = m_Level.Magnification();
        // Rounds down for negative positions too: with m = 3, -1 and -3 give cell -1, and -4 gives
        // -2. Plain division would put -1 in cell 0, so a line left of the view could pass as
        // painted.
        const auto cell = [m](int v) { return v >= 0 ? v / m : -((-v + m - 1) / m); };
        return m_Cells.count({cell(x) + m_First.x, cell(y) + m_First.y}) != 0;
    }

private:
    c_ZoomLevel m_Level;
    c_PixelPoint m_First;
    c_Pixels m_Cells;
};

// A blob of random rows, like a turned brush: spans of varying extent.
c_RowSpans Blob(int left, int top, int rows, unsigned seed)
{
    std::mt19937 random(seed);
    c_RowSpans spans;
    for (int y = 0; y < rows; ++y)
    {
        // Rows start within 9 columns of each other and hold 1 to 30 pixels, so none is empty, but
        // neighbours need not touch.
        const int begin = left + static_cast<int>(random() % 9);
        spans.push_back({top + y, begin, begin + 1 + static_cast<int>(random() % 30)});
    }
    return spans;
}
}

// At every level, the light line lies on the painted cells and the dark one
// off them, and together they border every edge between the two that is in
// view; nothing lies outside the view.
TEST(BrushOutline, LightInsideDarkOutsideAlongEveryEdgeInView)
{
    const int width = 90, height = 70;
    const struct
    {
        const char* name;
        c_ZoomLevel level;
        c_PixelPoint first;
        c_RowSpans spans;
    } cases[] = {
        {"zoom 1", c_ZoomLevel::Magnified(1), {0, 0}, Blob(10, 12, 40, 1)},
        {"zoom 3, cut by the view's edges", c_ZoomLevel::Magnified(3), {15, 20}, Blob(10, 12, 40, 2)},
        {"1/2", c_ZoomLevel::Reduced(2), {2, 3}, Blob(30, 20, 60, 3)},
        {"1/4", c_ZoomLevel::Reduced(4), {0, 0}, Blob(33, 41, 70, 4)},
        {"zoom 8, larger than the view", c_ZoomLevel::Magnified(8), {12, 14}, Blob(10, 12, 40, 5)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const c_BrushOutline outline = OutlineOf(c.spans, {20, 20}, c.level, c.first, width, height);
        const c_PaintedView painted(c.spans, c.level, c.first);
        const c_Pixels light = Covered(outline.light);
        const c_Pixels dark = Covered(outline.dark);
        // The two loops below would pass on an empty outline without checking anything.
        ASSERT_FALSE(light.empty());
        for (const auto& [x, y] : light)
            ASSERT_TRUE(painted.At(x, y)) << x << "," << y;
        for (const auto& [x, y] : dark)
            ASSERT_FALSE(painted.At(x, y)) << x << "," << y;
        for (const c_Pixels* pixels : {&light, &dark})
            for (const auto& [x, y] : *pixels)
                ASSERT_TRUE(outline.bounds.Contains(x, y) && x < width && y < height && x >= 0 && y >= 0);
        // Pairing a pixel with only its right and lower neighbours meets each edge once. Edges
        // with one side out of view are skipped, as that side has no pixel to draw on.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
                {
                    if (x + dx >= width || y + dy >= height || painted.At(x, y) == painted.At(x + dx, y + dy))
                        continue;
                    const std::pair<int, int> inside = painted.At(x, y) ? std::pair{x, y} : std::pair{x + dx, y + dy};
                    const std::pair<int, int> outside = painted.At(x, y) ? std::pair{x + dx, y + dy} : std::pair{x, y};
                    ASSERT_TRUE(light.count(inside)) << "edge at " << x << "," << y;
                    ASSERT_TRUE(dark.count(outside)) << "edge at " << x << "," << y;
                }
    }
}

// Under 3 view pixels across, or with nothing to paint, a cross of 9 x 9
// view pixels marks the pointer's cell.
TEST(BrushOutline, SmallOrEmptyBrushShowsACrossOnThePointer)
{
    // Two rows are enough: at 1/32, columns 24 to 63 fall in cells 0 and 1, and so do rows 10 and
    // 63.
    const c_RowSpans square{{10, 24, 64}, {63, 24, 64}};
    const struct
    {
        const char* name;
        c_RowSpans spans;
        c_ZoomLevel level;
        c_PixelPoint pointer;
        // The uncut cross, centred on the pointer's cell: at zoom 4, cell (5, 6) starts at (20,
        // 24), its centre is (22, 26), and 4 less gives (18, 22).
        c_PixelRect bounds;
    } cases[] = {
        {"a 40-pixel brush at 1/32 is 2 pixels", square, c_ZoomLevel::Reduced(32), {40, 70}, {-3, -2, 9, 9}},
        {"nothing painted", {}, c_ZoomLevel::Magnified(4), {5, 6}, {18, 22, 9, 9}},
        {"one pixel at zoom 2", {{5, 5, 6}}, c_ZoomLevel::Magnified(2), {5, 5}, {7, 7, 9, 9}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const c_BrushOutline outline = OutlineOf(c.spans, c.pointer, c.level, {0, 0}, 100, 100);
        EXPECT_EQ(outline.bounds, c.bounds.Intersect({0, 0, 100, 100}));
        EXPECT_EQ(outline.light.size(), 2u);
    }
    // Three pixels in one direction are enough for a real outline, even in a brush one pixel high:
    // four light sides instead of the cross's two light rectangles.
    EXPECT_EQ(OutlineOf({{5, 5, 8}}, {5, 5}, c_ZoomLevel::Magnified(1), {0, 0}, 100, 100).light.size(), 4u);
}
