/*
 * Checks the undo history of a map document, from the stored pixels of a single tile up to a
 * memory budget shared by several documents. The tests paint strokes, fill or add a step of their
 * own, then undo and redo and compare the image with copies taken along the way. Those copies have
 * to be deep, because the document goes on painting into its own image. The remaining tests look
 * at what the history implies: whether the map counts as modified, which steps go when the budget
 * is full, and whether the memory is given back.
 */
#include "document/HistoryBudget.h"
#include "document/MapDocument.h"
#include "document/TilePixels.h"
#include "ImageTestImages.h"

#include "DocumentStrokes.h"

#include <gtest/gtest.h>

namespace
{
// Alpha is compared only if the first image has it, and the second must then have it too, as it is
// read without a check.
bool SamePixel(const wxImage& a, const wxImage& b, int x, int y)
{
    return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y)
        && a.GetBlue(x, y) == b.GetBlue(x, y) && (!a.HasAlpha() || a.GetAlpha(x, y) == b.GetAlpha(x, y));
}

// Every byte random: nothing for runs of equal pixels to save.
wxImage NoiseImage(int width, int height, unsigned seed)
{
    // The false leaves the memory uncleared, which is fine because the loop writes each byte. The
    // same seed gives the same image.
    wxImage image(width, height, false);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < std::size_t(width) * height * 3; ++i)
        image.GetData()[i] = static_cast<unsigned char>(random());
    return image;
}

// Each call makes a separate budget, so documents compete for memory only where a test hands the
// same pointer to both.
std::shared_ptr<c_HistoryBudget> Budget(std::size_t limit = c_HistoryBudget::kDefaultLimit)
{
    return std::make_shared<c_HistoryBudget>(limit);
}
}

TEST(TilePixels, GivesBackExactlyTheAreaItTook)
{
    struct c_Case
    {
        const char* name;
        wxImage image;
        c_PixelRect area;
    };
    // The second and fourth areas end exactly at the image's edge (36 + 64 = 100, 26 + 64 = 90),
    // where a copy one row or column too long would leave the image. The first lies in the middle,
    // with untouched pixels on all sides.
    const c_Case cases[] = {
        {"speckles", MakeSpeckledImage(100, 90, 3), {10, 20, 64, 64}},
        {"speckles with alpha", MakeSpeckledImage(100, 90, 4, true), {36, 26, 64, 64}},
        {"regions", MakeRegionImage(100, 90, false), {0, 0, 64, 64}},
        {"regions with alpha, a part tile", MakeRegionImage(100, 90, true), {64, 64, 36, 26}},
    };
    for (const c_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c_TilePixels tile;
        tile.Take(c.image, c.area);
        // The whole copy is overwritten, so pixels that come out right inside the area can only
        // have come from the tile. Assigning the wxImage without Copy would share the pixel data.
        wxImage scribbled = c.image.Copy();
        scribbled.SetRGB(wxRect(0, 0, 100, 90), 9, 9, 9);
        if (scribbled.HasAlpha())
            std::memset(scribbled.GetAlpha(), 7, 100 * 90);
        // Pixels outside the area are compared with this copy, which shows that Put writes nothing
        // beyond its rectangle.
        const wxImage before = scribbled.Copy();
        tile.Put(scribbled, c.area);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const bool inside =
                    x >= c.area.x && x < c.area.x + c.area.width && y >= c.area.y && y < c.area.y + c.area.height;
                ASSERT_TRUE(SamePixel(scribbled, inside ? c.image : before, x, y)) << x << "," << y;
            }
    }
}

TEST(TilePixels, KeepsAUniformTileInAFewBytes)
{
    // A cleared image is black throughout; its 64 x 64 pixels would take 12288 bytes if kept raw.
    const wxImage plain(64, 64, true);
    c_TilePixels tile;
    tile.Take(plain, {0, 0, 64, 64});
    EXPECT_LE(tile.Bytes(), 8u);
    // Noise is kept raw, never larger than the pixels themselves.
    tile.Take(MakeSpeckledImage(64, 64, 5), {0, 0, 64, 64});
    EXPECT_LE(tile.Bytes(), 64u * 64u * 3u);
}

TEST(MapDocument, UndoAndRedoGiveBackExactlyThePixelsBeforeAndAfterEachStroke)
{
    for (const bool withAlpha : {false, true})
    {
        SCOPED_TRACE(withAlpha ? "with alpha" : "without alpha");
        c_MapDocument document(MakeRegionImage(300, 260, withAlpha), Budget());
        const wxImage original = document.Image().Copy();
        // The last point lies left of the image, so the stroke must be clipped and still undo
        // exactly.
        EXPECT_EQ(Stroke(document, TipIn(*wxRED), {{10, 10}, {200, 40}, {250, 250}, {-30, 100}}),
                  c_ChangeOutcome::Recorded);
        const wxImage afterFirst = document.Image().Copy();
        EXPECT_EQ(Stroke(document, TipIn(*wxBLUE), {{299, 0}, {0, 259}}), c_ChangeOutcome::Recorded);
        const wxImage afterSecond = document.Image().Copy();

        // Without this check a stroke that painted nothing would pass the comparisons below.
        EXPECT_FALSE(SamePixels(afterFirst, original));
        document.Undo();
        EXPECT_TRUE(SamePixels(document.Image(), afterFirst));
        document.Undo();
        EXPECT_TRUE(SamePixels(document.Image(), original));
        EXPECT_FALSE(document.CanUndo());
        // Undo with nothing left is allowed: it returns an empty rectangle.
        EXPECT_TRUE(document.Undo().IsEmpty());
        document.Redo();
        EXPECT_TRUE(SamePixels(document.Image(), afterFirst));
        document.Redo();
        EXPECT_TRUE(SamePixels(document.Image(), afterSecond));
        EXPECT_FALSE(document.CanRedo());
        // Once more round, after the steps have swapped their pixels twice.
        document.Undo();
        document.Undo();
        EXPECT_TRUE(SamePixels(document.Image(), original));
    }
}

TEST(MapDocument, ANewChangeAfterAnUndoDropsWhatCouldBeRedone)
{
    c_MapDocument document(wxImage(200, 200, true), Budget());
    Stroke(document, TipIn(*wxRED), {{50, 50}});
    Stroke(document, TipIn(*wxRED), {{150, 150}});
    document.Undo();
    EXPECT_TRUE(document.CanRedo());
    // A click that changes nothing is no step and keeps the redo.
    Stroke(document, TipIn(*wxRED), {{50, 50}});
    // The undo removed only the second stamp, so (50, 50) is still red and painting it red again
    // alters no pixel.
    EXPECT_TRUE(document.CanRedo());
    Stroke(document, TipIn(*wxGREEN), {{100, 20}});
    EXPECT_FALSE(document.CanRedo());
    // Two undos must empty the history: the first red stamp and the green one are the only steps
    // left.
    document.Undo();
    document.Undo();
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(SamePixels(document.Image(), wxImage(200, 200, true)));
}

TEST(MapDocument, StrokesJoinTheirStampsOnlyFromAButtonDown)
{
    const c_BrushTip tip = TipIn(*wxRED);
    c_MapDocument joined(wxImage(300, 100, true), Budget());
    joined.StartStroke(tip, {50, 50});
    // Only what the first stamp had not painted yet changes.
    EXPECT_EQ(joined.ContinueStroke(tip, {250, 50}), (c_PixelRect{82, 42, 200, 40}));
    c_MapDocument loose(wxImage(300, 100, true), Budget());
    loose.ContinueStroke(tip, {50, 50});
    // Without StartStroke the two points are not connected, so only the second stamp changes and
    // the column halfway between them stays black.
    EXPECT_EQ(loose.ContinueStroke(tip, {250, 50}), (c_PixelRect{242, 42, 40, 40}));
    EXPECT_EQ(loose.Image().GetRed(150, 50), 0);
    // The loose stamps still make one step.
    EXPECT_EQ(loose.EndStroke(), c_ChangeOutcome::Recorded);
    loose.Undo();
    EXPECT_TRUE(SamePixels(loose.Image(), wxImage(300, 100, true)));
}

TEST(MapDocument, KnowsWhetherItsPixelsDifferFromTheSavedState)
{
    const c_BrushTip tip = TipIn(*wxRED);
    c_MapDocument document(wxImage(200, 200, true), Budget());
    EXPECT_FALSE(document.IsModified());
    // Black on a black map changes no pixel, so the document still equals its saved state.
    Stroke(document, TipIn(*wxBLACK), {{50, 50}});
    EXPECT_FALSE(document.IsModified());
    document.StartStroke(tip, {50, 50});
    // An open stroke already counts, before EndStroke has made a step of it.
    EXPECT_TRUE(document.IsModified());
    document.EndStroke();
    document.Undo();
    EXPECT_FALSE(document.IsModified());
    document.Redo();
    document.MarkSaved();
    EXPECT_FALSE(document.IsModified());
    document.Undo();
    EXPECT_TRUE(document.IsModified());
    document.Redo();
    EXPECT_FALSE(document.IsModified());
    // Saved, undone, then changed otherwise: the saved state is out of reach.
    document.Undo();
    Stroke(document, tip, {{150, 150}});
    // The map is black again, but the saved state had the red stamp, and the step leading there
    // was dropped by the new stroke.
    document.Undo();
    EXPECT_TRUE(document.IsModified());
}

TEST(MapDocument, TheOldestStepsOfAllMapsGoFirstWhenTheBudgetIsFull)
{
    // Noise, so that each stroke's tiles keep their full size.
    auto budget = Budget();
    c_MapDocument first(NoiseImage(256, 256, 1), budget);
    c_MapDocument second(NoiseImage(256, 256, 2), budget);
    const c_BrushTip tip = TipIn(*wxRED);
    Stroke(first, tip, {{64, 64}});
    // The first stroke's cost serves as the measure for the rest; the 1024 bytes below allow for
    // small differences between strokes.
    const std::size_t oneStroke = budget->Used();
    Stroke(second, tip, {{64, 64}});
    Stroke(first, tip, {{192, 192}});
    Stroke(second, tip, {{192, 192}});
    EXPECT_GE(budget->Used(), 4 * oneStroke - 1024);
    // One byte too little drops the first map's first stroke and nothing else.
    budget->SetLimit(budget->Used() - 1);
    EXPECT_LE(budget->Used(), budget->Limit());
    first.Undo();
    EXPECT_FALSE(first.CanUndo());
    // The paint of the dropped stroke stays in the image and can no longer be undone, so the saved
    // state is out of reach.
    EXPECT_TRUE(first.IsModified());
    second.Undo();
    EXPECT_TRUE(second.CanUndo());
    // A new step evicts the oldest again: the second map's first stroke.
    first.Redo();
    Stroke(first, tip, {{128, 32}});
    EXPECT_LE(budget->Used(), budget->Limit());
    second.Undo();
    EXPECT_FALSE(second.CanUndo());
}

TEST(MapDocument, AChangeTooLargeForTheBudgetClearsThatMapsHistory)
{
    // The limit is 20480 bytes, while the image's noise takes 256 * 256 * 3 = 196608, so a short
    // stroke fits and a diagonal across the map does not.
    auto budget = Budget(20 * 1024);
    c_MapDocument document(NoiseImage(256, 256, 1), budget);
    const c_BrushTip tip = TipIn(*wxRED);
    EXPECT_EQ(Stroke(document, tip, {{10, 10}}), c_ChangeOutcome::Recorded);
    // A stroke over many tiles overflows while it is painted.
    EXPECT_EQ(Stroke(document, tip, {{10, 10}, {250, 250}}), c_ChangeOutcome::HistoryCleared);
    // The earlier step goes as well: it could not be undone correctly beneath a change that has no
    // way back.
    EXPECT_FALSE(document.CanUndo());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(budget->Used(), 0u);
    // The history works again for the next change.
    EXPECT_EQ(Stroke(document, tip, {{200, 10}}), c_ChangeOutcome::Recorded);
    EXPECT_TRUE(document.CanUndo());
}

TEST(MapDocument, ClosedMapsGiveTheirMemoryBack)
{
    auto budget = Budget();
    {
        c_MapDocument document(MakeSpeckledImage(256, 256, 1), budget);
        Stroke(document, TipIn(*wxRED), {{10, 10}, {250, 250}});
        // Left open on purpose: the pixels held for an unfinished stroke must be released along
        // with the recorded steps.
        document.StartStroke(TipIn(*wxRED), {100, 10});
        EXPECT_GT(budget->Used(), 0u);
    }
    EXPECT_EQ(budget->Used(), 0u);
}

TEST(MapDocument, FloodFillIsOneStepThatUndoesToBlackAndRedoesToItsColour)
{
    const unsigned char green[] = {10, 200, 30};
    for (const bool withAlpha : {false, true})
    {
        SCOPED_TRACE(withAlpha ? "with alpha" : "without alpha");
        c_MapDocument document(MakeRegionImage(2100, 2100, withAlpha), Budget());
        Stroke(document, TipIn(*wxRED), {{5, 5}, {2000, 1500}});
        const wxImage beforeFill = document.Image().Copy();
        EXPECT_EQ(document.FloodFill(green), c_ChangeOutcome::Recorded);
        const wxImage afterFill = document.Image().Copy();
        EXPECT_FALSE(SamePixels(afterFill, beforeFill));
        // Nothing black is left: no step, the undo still takes the fill back.
        EXPECT_EQ(document.FloodFill(green), c_ChangeOutcome::Unchanged);
        // The returned area is the whole image, although the fill recolours only the black pixels.
        EXPECT_EQ(document.Undo(), (c_PixelRect{0, 0, 2100, 2100}));
        EXPECT_TRUE(SamePixels(document.Image(), beforeFill));
        document.Redo();
        EXPECT_TRUE(SamePixels(document.Image(), afterFill));
        // Two undos lead back to the start, the fill and then the stroke, which also shows that
        // the second fill added no step. The image to compare with is simply made again.
        document.Undo();
        document.Undo();
        EXPECT_TRUE(SamePixels(document.Image(), MakeRegionImage(2100, 2100, withAlpha)));
    }
    c_MapDocument document(wxImage(64, 64, true), Budget());
    const unsigned char black[] = {0, 0, 0};
    EXPECT_EQ(document.FloodFill(black), c_ChangeOutcome::Unchanged);
    EXPECT_FALSE(document.IsModified());
}

namespace
{
// Another command's change with a way back of its own: one pixel's red.
class c_RedPixelStep : public c_UndoStep
{
public:
    c_RedPixelStep(unsigned char before, unsigned char after) : m_Before(before), m_After(after) {}
    // Green and blue are written as 0, so the step restores the pixel only on a map where both
    // were 0 before.
    void Undo(wxImage& image) override { image.SetRGB(0, 0, m_Before, 0, 0); }
    void Redo(wxImage& image) override { image.SetRGB(0, 0, m_After, 0, 0); }
    std::size_t Bytes() const override { return sizeof(*this); }
    c_PixelRect Bounds() const override { return {0, 0, 1, 1}; }
    void AddArea(c_PixelArea& area, int, int) const override { area.push_back({0, 1}); }

private:
    unsigned char m_Before;
    unsigned char m_After;
};
}

TEST(MapDocument, AnotherCommandsStepEndsTheStrokeAndTakesItsTurn)
{
    c_MapDocument document(wxImage(100, 100, true), Budget());
    document.StartStroke(TipIn(*wxGREEN), {50, 50});
    // The change is made before AddStep, which only records it; Undo and Redo of the step do the
    // later writing.
    document.Image().SetRGB(0, 0, 9, 0, 0);
    EXPECT_EQ(document.AddStep(std::make_unique<c_RedPixelStep>(0, 9)), c_ChangeOutcome::Recorded);
    EXPECT_FALSE(document.IsStroking());
    EXPECT_EQ(document.Undo(), (c_PixelRect{0, 0, 1, 1}));
    EXPECT_EQ(document.Image().GetRed(0, 0), 0);
    // The green stamp is a step of its own beneath the added one, so the first undo leaves it in
    // place and the second removes it.
    EXPECT_EQ(document.Image().GetGreen(50, 50), 255);
    document.Undo();
    EXPECT_EQ(document.Image().GetGreen(50, 50), 0);
    EXPECT_FALSE(document.IsModified());
}
