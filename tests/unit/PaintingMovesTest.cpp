/*
 * Checks the strokes, fills and erasing of c_MapDocument and the arithmetic that resizes brushes.
 * The first test runs each painting move under each choice of paintable colours on a new document,
 * compares the image before and after, then undoes the move. The second follows line strokes,
 * which depend on the stamp an earlier stroke left. The last two need no document: they step brush
 * sizes up and down and check that scaling keeps a brush's form and its pure colours.
 */
#include "brushes/BrushSizing.h"
#include "document/HistoryBudget.h"
#include "document/MapDocument.h"
#include "raster/BlackMap.h"
#include "raster/PackedColour.h"
#include "raster/ShapeSpans.h"

#include "DocumentStrokes.h"

#include <gtest/gtest.h>

#include <cstring>

// The painting moves keep a map categorical: they write the paint colour or
// black only, and never a pixel whose colour Paint Only On protects.
namespace
{
constexpr int kMovesSide = 1024;
const unsigned char kRedPaint[] = {255, 0, 0};

std::uint32_t MovesPixelAt(const wxImage& image, int x, int y)
{
    return PackedColour(image.GetData() + (std::size_t(y) * image.GetWidth() + x) * 3);
}

// Left half green, right half blue, in one change through the door.
void PaintMovesHalves(c_MapDocument& document)
{
    // Touch is called while the image still holds its old pixels, before either SetRGB, and
    // FinishChange takes over the recorder. The change is closed before the move under test
    // begins, so undoing that move leaves the halves in place.
    std::unique_ptr<c_TileRecorder> change = document.StartChange();
    const c_PixelRect whole{0, 0, kMovesSide, 64};
    change->Touch(document.Image(), whole);
    document.Image().SetRGB(wxRect(0, 0, kMovesSide / 2, 64), 0, 200, 0);
    document.Image().SetRGB(wxRect(kMovesSide / 2, 0, kMovesSide / 2, 64), 0, 0, 200);
    document.FinishChange(std::move(change), whole);
}

// make gets a document that already holds the halves and must complete its move, so that a single
// Undo can take it back.
struct c_PaintingMove
{
    const char* name;
    std::function<void(c_MapDocument&)> make;
};

// Each paints across both halves and the black below them.
const c_PaintingMove kPaintingMoves[] = {
    {"stroke", [](c_MapDocument& d) { Stroke(d, *wxRED, {{kMovesSide / 2 - 100, 40}, {kMovesSide / 2 + 100, 90}}); }},
    {"eraser", [](c_MapDocument& d) {
         // The tip is red, yet the stroke must write black: the Erase argument decides, and it is
         // passed to the start and the continuation alike.
         const c_BrushTip tip = TipIn(*wxRED);
         d.StartStroke(tip, {kMovesSide / 2 - 100, 40}, c_StrokePaint::Erase);
         d.ContinueStroke(tip, {kMovesSide / 2 + 100, 90}, c_StrokePaint::Erase);
         d.EndStroke();
     }},
    {"ellipse", [](c_MapDocument& d) { d.FillSpans(EllipseSpans({400, 10}, {700, 200}, kMovesSide, kMovesSide), kRedPaint); }},
    {"bucket fill of green", [](c_MapDocument& d) {
         c_PixelRect changed;
         d.BucketFill({10, 10}, kRedPaint, changed);
     }},
    {"replace blue", [](c_MapDocument& d) {
         // x = 1014 lies in the right half, so blue is the colour replaced. When only green may be
         // painted, this move has nothing to change.
         c_PixelRect changed;
         d.ReplaceColour({kMovesSide - 10, 10}, kRedPaint, changed);
     }},
    {"flood fill", [](c_MapDocument& d) { d.FloodFill(kRedPaint); }},
};
}

TEST(PaintingMoves, PaintOnlyOnLeavesEveryOtherColourAsItWas)
{
    const std::uint32_t green = PackColour(0, 200, 0);
    // An empty c_PaintableColours sets no limit. Once there is a limit, black must be listed like
    // other colours before unpainted pixels may change.
    const struct
    {
        const char* name;
        c_PaintableColours only;
    } choices[] = {{"any", {}}, {"green", c_PaintableColours({green})}, {"unpainted", c_PaintableColours({kPackedBlack})},
                   {"green and unpainted", c_PaintableColours({green, kPackedBlack})}};
    for (const c_PaintingMove& move : kPaintingMoves)
        for (const auto& choice : choices)
        {
            SCOPED_TRACE(testing::Message() << move.name << " on " << choice.name);
            // Each of the 24 pairs of move and choice gets its own document and budget, so no undo
            // step or colour limit carries over.
            c_MapDocument document(CreateBlackMap(kMovesSide), std::make_shared<c_HistoryBudget>());
            PaintMovesHalves(document);
            const wxImage before = document.Image().Copy();
            document.SetPaintableColours(choice.only);
            move.make(document);
            const std::uint32_t painted = std::string(move.name) == "eraser" ? kPackedBlack : PackColour(255, 0, 0);
            int changed = 0;
            // Rows 0 to 255 take in the halves, black rows below them and the ellipse down to y =
            // 200. The comparison after Undo covers the whole image.
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < kMovesSide; ++x)
                {
                    const std::uint32_t was = MovesPixelAt(before, x, y), now = MovesPixelAt(document.Image(), x, y);
                    if (was == now)
                        continue;
                    ++changed;
                    ASSERT_EQ(now, painted) << "at " << x << "," << y;
                    // A pixel's old colour decides whether it may change, so the image from before
                    // the move is the one asked about.
                    ASSERT_TRUE(choice.only.Allows(was)) << "a protected pixel changed at " << x << "," << y;
                }
            // Only the unlimited choice must paint something; under a limit a move may rightly
            // find no pixel to change.
            if (choice.only.AllowsAll())
            {
                EXPECT_GT(changed, 0) << "the move paints where it may";
            }
            // A move that changed nothing may have added no step, and Undo would then take back
            // the halves instead.
            if (changed == 0)
                continue;
            document.Undo();
            EXPECT_EQ(std::memcmp(before.GetData(), document.Image().GetData(), std::size_t(kMovesSide) * kMovesSide * 3), 0)
                << "one undo takes it back";
        }
}

// Shift+click joins the last pixel stamped to the clicked one in one step,
// whichever stroke stamped it; before any stamp it is a plain click.
TEST(PaintingMoves, ALineStrokeStartsAtTheLastPixelStamped)
{
    c_MapDocument document(CreateBlackMap(4096), std::make_shared<c_HistoryBudget>());
    const c_BrushTip tip = TipIn(*wxRED);
    EXPECT_FALSE(document.LastStamp().has_value());
    // This stamp at x = 1000 becomes the start of the line to x = 2000 below, although EndStroke
    // comes between them.
    document.StartLineStroke(tip, {1000, 1000});
    document.EndStroke();
    EXPECT_EQ(MovesPixelAt(document.Image(), 1000, 1000), PackColour(255, 0, 0));
    EXPECT_EQ(MovesPixelAt(document.Image(), 1500, 1000), kPackedBlack) << "a plain click";
    document.StartLineStroke(tip, {2000, 1000});
    document.EndStroke();
    for (int x = 1000; x <= 2000; x += 50)
        EXPECT_EQ(MovesPixelAt(document.Image(), x, 1000), PackColour(255, 0, 0)) << x;
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(MovesPixelAt(document.Image(), 1500, 1000), kPackedBlack) << "the line was one step";
    // The line passed over x = 1000 too, but that pixel was already red, so undoing the line
    // leaves the first click.
    EXPECT_EQ(MovesPixelAt(document.Image(), 1000, 1000), PackColour(255, 0, 0));
}

TEST(BrushSizing, SizesStepByAQuarterOrOneWithinTheirLimits)
{
    // Larger is five quarters and smaller four fifths, both rounded down: 40 goes up to 50 or down
    // to 32. Where that gives no step up, one is added: 2 * 5 / 4 is still 2, so the result is 3.
    // The limits are 1 and 2048, so 2000 gives 2048 and not 2500.
    const struct
    {
        int size, larger, smaller;
    } cases[] = {{40, 50, 32}, {1, 2, 1}, {2, 3, 1}, {4, 5, 3}, {5, 6, 4}, {2000, 2048, 1600}, {2048, 2048, 1638}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(LargerBrushSize(c.size), c.larger) << c.size;
        EXPECT_EQ(SmallerBrushSize(c.size), c.smaller) << c.size;
    }
}

TEST(BrushSizing, MadeAndResizedBrushesKeepTheirFormAndStayOneColour)
{
    const c_PaintBrush round = MakeRoundBrush(120);
    EXPECT_EQ(round.description, "Round 120 px");
    EXPECT_EQ(BrushSizeOf(round), 120);
    EXPECT_EQ(round.hotspotX, 60u);
    EXPECT_EQ(ResizedBrush(round, 150).description, "Round 150 px");
    EXPECT_EQ(MakeSquareBrush(7).description, "Square 7 px");

    // The built-in brush paints a 40 x 40 square in a 64 x 64 picture.
    const c_PaintBrush builtIn = MakeBuiltInBrush();
    // The size is that of the painted square, not of the 64-pixel picture around it, so asking for
    // 50 enlarges by 50 / 40.
    ASSERT_EQ(BrushSizeOf(builtIn), 40);
    const c_PaintBrush larger = ResizedBrush(builtIn, 50);
    EXPECT_EQ(BrushSizeOf(larger), 50);
    const unsigned char* data = larger.image.GetData();
    for (std::size_t i = 0; i < std::size_t(larger.image.GetWidth()) * larger.image.GetHeight() * 3; ++i)
        ASSERT_TRUE(data[i] == 0 || data[i] == 255) << "nearest neighbour makes no blend";

    c_PaintBrush points;
    points.type = BRUSH_TYPE_POINTS;
    points.points = {{0, 0}, {9, 4}, {-3, 7}};
    // Asking for twice the measured size gives a factor of 2 whatever that size is. Points scale
    // about 0, 0 and keep their signs: -3, 7 becomes -6, 14.
    const c_PaintBrush doubled = ResizedBrush(points, 2 * BrushSizeOf(points));
    EXPECT_EQ(doubled.points[1], (c_BrushPoint{18, 8}));
    EXPECT_EQ(doubled.points[2], (c_BrushPoint{-6, 14}));
}
