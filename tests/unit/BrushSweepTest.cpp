/*
 * Checks that sweeping a brush along a line in one go gives the same picture as stamping it at
 * pixel after pixel. LineRuns gives the line as one run per row; the first tests pin down its
 * shape and clipping, and StampedAlongTheLine then uses it for the reference picture. SweepLine
 * only works out the spans to paint, and PaintSpans writes them and returns the area that changed.
 */
#include "raster/BrushShape.h"
#include "brushes/BrushTip.h"
#include "raster/LineRuns.h"
#include "raster/StampBrush.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <set>
#include <utility>

namespace
{
// Wider than the int range on either side, so LineRuns drops nothing and gives the whole line.
const c_WideRect kEverywhere{-(1LL << 40), -(1LL << 40), 1LL << 41, 1LL << 41};

// xLast belongs to the run, unlike the end of a c_RowSpan. The points come row by row from the
// top, not in the order from start to end.
std::vector<c_PixelPoint> PointsOf(const std::vector<c_LineRun>& runs)
{
    std::vector<c_PixelPoint> points;
    for (const c_LineRun& run : runs)
        for (long long x = run.xFirst; x <= run.xLast; ++x)
            points.push_back({static_cast<int>(x), static_cast<int>(run.y)});
    return points;
}

// Drops order and repeats, so comparing its size with the list's shows whether a pixel came twice.
std::set<std::pair<int, int>> SetOf(const std::vector<c_PixelPoint>& points)
{
    std::set<std::pair<int, int>> set;
    for (const c_PixelPoint& p : points)
        set.insert({p.x, p.y});
    return set;
}

struct c_LineCase
{
    const char* name;
    c_PixelPoint from;
    c_PixelPoint to;
};

// The knight's move is the tie: at x = 1 the line runs exactly between rows 0 and 1, and the
// checks accept either pixel.
const c_LineCase kLines[] = {
    {"one pixel", {5, 5}, {5, 5}},
    {"right", {3, 7}, {40, 7}},
    {"left", {40, 7}, {3, 7}},
    {"down", {9, 2}, {9, 30}},
    {"up", {9, 30}, {9, 2}},
    {"diagonal", {0, 0}, {25, 25}},
    {"anti-diagonal up", {25, 0}, {0, 25}},
    {"shallow", {-10, 3}, {47, 20}},
    {"steep", {4, 50}, {-3, -12}},
    {"knight's move", {0, 0}, {2, 1}},
};
}

TEST(LineRuns, EveryLineIsEightConnectedWithEachPixelOnceAndBothEnds)
{
    for (const c_LineCase& c : kLines)
    {
        SCOPED_TRACE(c.name);
        const std::vector<c_LineRun> runs = LineRuns(c.from, c.to, true, kEverywhere);
        const std::vector<c_PixelPoint> points = PointsOf(runs);
        // One pixel per step along the longer side, plus the start: the shallow line spans 57 by
        // 17 and so has 58 pixels.
        const long long length = std::max(std::llabs(c.to.x - c.from.x), std::llabs(c.to.y - c.from.y)) + 1;
        EXPECT_EQ(static_cast<long long>(points.size()), length);
        const std::set<std::pair<int, int>> distinct = SetOf(points);
        EXPECT_EQ(distinct.size(), points.size());
        EXPECT_EQ(distinct.count({c.from.x, c.from.y}), 1u);
        EXPECT_EQ(distinct.count({c.to.x, c.to.y}), 1u);
        for (std::size_t i = 1; i < runs.size(); ++i)
        {
            // Runs go downwards one row at a time, even for a line drawn upwards.
            EXPECT_EQ(runs[i].y, runs[i - 1].y + 1);
            // Neighbouring rows touch, at least diagonally.
            EXPECT_LE(runs[i].xFirst, runs[i - 1].xLast + 1);
            EXPECT_GE(runs[i].xLast, runs[i - 1].xFirst - 1);
        }
        // Leaving out the start takes away exactly one pixel, so the one-pixel line becomes empty.
        const std::vector<c_PixelPoint> withoutFrom = PointsOf(LineRuns(c.from, c.to, false, kEverywhere));
        EXPECT_EQ(static_cast<long long>(withoutFrom.size()), length - 1);
        for (const c_PixelPoint& p : withoutFrom)
            EXPECT_NE(p, c.from);
    }
}

TEST(LineRuns, KeepsOnlyThePixelsInsideTheRectangle)
{
    const c_WideRect keep{0, 0, 20, 10};
    for (const c_LineCase& c : kLines)
    {
        SCOPED_TRACE(c.name);
        std::vector<c_PixelPoint> expected;
        for (const c_PixelPoint& p : PointsOf(LineRuns(c.from, c.to, true, kEverywhere)))
            if (p.x >= 0 && p.x < 20 && p.y >= 0 && p.y < 10)
                expected.push_back(p);
        // Clipping must pick from the pixels of the full line. Working out the line afresh from
        // where it enters the rectangle could round differently and shift some of them.
        EXPECT_EQ(SetOf(PointsOf(LineRuns(c.from, c.to, true, keep))), SetOf(expected));
    }
}

// A pointer far outside the window gives a line billions of pixels long;
// only the part near the map may cost anything.
TEST(LineRuns, AFarAwayEndCostsOnlyThePartInsideTheRectangle)
{
    const c_WideRect keep{0, 0, 100, 100};
    // The ends are 2^32 - 1 apart, too far for an int. The line is the exact diagonal, so it
    // crosses the rectangle from (0, 0) to (99, 99) with one pixel in each row.
    const std::vector<c_LineRun> runs = LineRuns({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, true, keep);
    ASSERT_EQ(runs.size(), 100u);
    EXPECT_EQ(runs.front().y, 0);
    EXPECT_EQ(runs.front().xFirst, 0);
    EXPECT_EQ(runs.back().xLast, 99);
    // Passes the rectangle's rows 50 to 99, but some two billion columns to the left of it.
    EXPECT_TRUE(LineRuns({INT_MIN, 50}, {INT_MIN + 5, INT_MAX}, true, keep).empty());
}

namespace
{
// The reference: the brush stamped one pixel of the line after the other.
wxImage StampedAlongTheLine(const wxImage& document, const c_BrushTip& tip, c_PixelPoint from, c_PixelPoint to,
                            bool withFrom)
{
    // Stamps go in row order, not drawing order; since they write one colour, the result is the
    // same.
    wxImage stamped = document.Copy();
    for (const c_PixelPoint& p : PointsOf(LineRuns(from, to, withFrom, kEverywhere)))
        tip.StampAt(stamped, p.x, p.y);
    return stamped;
}

c_BrushTip TipOf(const wxImage& shape, int hotspotX, int hotspotY, int turns)
{
    c_PaintBrush brush;
    brush.type = BRUSH_TYPE_IMAGE;
    brush.imageSizeX = static_cast<std::uint32_t>(shape.GetWidth());
    brush.imageSizeY = static_cast<std::uint32_t>(shape.GetHeight());
    brush.hotspotX = static_cast<std::uint32_t>(hotspotX);
    // A negative hotspot wraps in the unsigned field: -4 is stored as 4294967292.
    brush.hotspotY = static_cast<std::uint32_t>(hotspotY);
    brush.image = shape;
    c_BrushTip tip;
    tip.SetColour(wxColour(200, 30, 40));
    tip.SetBrush(brush);
    // Turning comes last because SetBrush forgets an earlier turn.
    tip.Turn(turns);
    return tip;
}

// A brush with holes and several runs on most rows.
wxImage HoledShape()
{
    wxImage speckles = MakeSpeckledImage(23, 17, 7);
    return ColourBrushShape(speckles, *wxWHITE);
}
}

TEST(BrushSweep, PaintsExactlyWhatStampingEveryPixelOfTheLinePaints)
{
    wxImage dot(1, 1, true);
    dot.SetRGB(0, 0, 255, 255, 255);
    struct c_BrushCase
    {
        const char* name;
        c_BrushTip tip;
    };
    const c_BrushCase brushes[] = {
        {"built-in", TipOf(MakeBuiltInBrushShape(), 32, 32, 0)},
        {"built-in turned", TipOf(MakeBuiltInBrushShape(), 32, 32, 3)},
        {"holed, hotspot outside it", TipOf(HoledShape(), 30, -4, 0)},
        {"one pixel", TipOf(dot, 0, 0, 0)},
    };
    struct c_MapCase
    {
        const char* name;
        wxImage map;
    };
    const c_MapCase maps[] = {
        {"regions", MakeRegionImage(97, 83, false)},
        {"regions with alpha", MakeRegionImage(97, 83, true)},
    };
    const c_LineCase lines[] = {
        {"one pixel", {40, 40}, {40, 40}},
        {"long right", {-20, 30}, {120, 30}},
        {"down", {50, 10}, {50, 70}},
        {"diagonal", {0, 0}, {96, 82}},
        {"shallow up", {5, 70}, {90, 50}},
        {"steep left", {80, -5}, {60, 95}},
        {"over the corner", {90, 70}, {130, 110}},
        {"wholly outside", {-200, -200}, {-100, -150}},
    };
    for (const c_BrushCase& brush : brushes)
        for (const c_MapCase& map : maps)
            for (const c_LineCase& line : lines)
                for (const bool withFrom : {true, false})
                {
                    SCOPED_TRACE(std::string(brush.name) + ", " + map.name + ", " + line.name
                                 + (withFrom ? ", with its start" : ", without its start"));
                    const wxImage expected = StampedAlongTheLine(map.map, brush.tip, line.from, line.to, withFrom);
                    wxImage swept = map.map.Copy();
                    const c_RowSpans spans =
                        brush.tip.SweepLine(line.from, line.to, withFrom, swept.GetWidth(), swept.GetHeight());
                    brush.tip.PaintSpans(swept, spans);
                    EXPECT_TRUE(SamePixels(swept, expected));
                    // Spans must be cut to the map and hold at least one pixel, even where the
                    // line or the brush hangs over the edge.
                    for (const c_RowSpan& span : spans)
                    {
                        ASSERT_GE(span.y, 0);
                        ASSERT_LT(span.y, swept.GetHeight());
                        ASSERT_GE(span.begin, 0);
                        ASSERT_LT(span.begin, span.end);
                        ASSERT_LE(span.end, swept.GetWidth());
                    }
                }
}

TEST(BrushSweep, ReportsOnlyThePixelsThatChanged)
{
    const c_BrushTip tip = TipOf(MakeBuiltInBrushShape(), 32, 32, 0);
    wxImage map(200, 200, true);
    const c_RowSpans spans = tip.SweepLine({50, 50}, {60, 50}, true, 200, 200);
    // The painted part reaches from 8 pixels before the hotspot to 31 after it. From x = 50 to 60
    // that covers 42 to 91, which is 50 columns, and at y = 50 it covers rows 42 to 81.
    EXPECT_EQ(BoundsOf(spans), (c_PixelRect{42, 42, 50, 40}));
    EXPECT_EQ(tip.PaintSpans(map, spans), (c_PixelRect{42, 42, 50, 40}));
    // Painting over its own paint changes nothing, unless alpha was not opaque.
    EXPECT_TRUE(tip.PaintSpans(map, spans).IsEmpty());
    map.SetAlpha();
    std::memset(map.GetAlpha(), 255, 200 * 200);
    // Pixel (70, 60), inside the swept area. It already has the brush's colour, so only its alpha
    // can change.
    map.GetAlpha()[60 * 200 + 70] = 0;
    EXPECT_EQ(tip.PaintSpans(map, spans), (c_PixelRect{70, 60, 1, 1}));
}

TEST(BrushSweep, BrushesThatCannotPaintSweepNothing)
{
    c_BrushTip black = TipOf(MakeBuiltInBrushShape(), 32, 32, 0);
    black.SetColour(*wxBLACK);
    c_BrushTip points = TipOf(MakeBuiltInBrushShape(), 32, 32, 0);
    c_PaintBrush pointBrush = MakeBuiltInBrush();
    pointBrush.type = BRUSH_TYPE_POINTS;
    pointBrush.image = wxImage();
    // The tip held a picture before, and nothing of it may survive the change to a brush without
    // one.
    points.SetBrush(pointBrush);
    const c_BrushTip none;
    const c_BrushTip* const tips[] = {&black, &points, &none};
    for (const c_BrushTip* tip : tips)
        EXPECT_TRUE(tip->SweepLine({10, 10}, {90, 90}, true, 100, 100).empty());
}
