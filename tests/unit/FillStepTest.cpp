/*
 * Runs the document's two fills, BucketFill and ReplaceColour, through the same checks of outcome,
 * changed rectangle, undo history and size of the record. Each test loops over one table of fills
 * and gives every run a new document with its own budget, so no history carries over from one fill
 * to the next. Pixels are compared with deep copies, since the document's own image changes with
 * each fill, undo and redo.
 */
#include "document/HistoryBudget.h"
#include "document/MapDocument.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using FillOperation = std::function<c_ChangeOutcome(c_MapDocument&, c_PixelPoint, const unsigned char*, c_PixelRect&)>;

// Wraps a fill method in a common signature, so that one test body serves both; the name only
// labels failures.
struct c_FillCase
{
    const char* name;
    FillOperation fill;
};

const c_FillCase kFills[] = {
    {"Bucket Fill",
     [](c_MapDocument& d, c_PixelPoint p, const unsigned char* rgb, c_PixelRect& r) { return d.BucketFill(p, rgb, r); }},
    {"Replace Colour",
     [](c_MapDocument& d, c_PixelPoint p, const unsigned char* rgb, c_PixelRect& r) { return d.ReplaceColour(p, rgb, r); }},
};

// Red, green, blue; the budget test compares the first byte with GetRed.
const unsigned char kPaint[3] = {10, 200, 30};
}

// Each fill is one step that takes the map back exactly, alpha and all, and
// makes it again.
TEST(FillSteps, AFillIsOneStepThatUndoesAndRedoesExactly)
{
    for (const c_FillCase& c : kFills)
    {
        SCOPED_TRACE(c.name);
        const wxImage original = MakeRegionImage(512, 300, true);
        c_MapDocument document(original.Copy(), std::make_shared<c_HistoryBudget>());
        c_PixelRect changed;
        EXPECT_EQ(c.fill(document, {40, 3}, kPaint, changed), c_ChangeOutcome::Recorded);
        EXPECT_FALSE(changed.IsEmpty());
        EXPECT_TRUE(document.IsModified());
        const wxImage filled = document.Image().Copy();
        EXPECT_FALSE(SamePixels(filled, original));
        EXPECT_EQ(std::memcmp(filled.GetAlpha(), original.GetAlpha(), 512 * 300), 0);

        // Undo must report the same rectangle as the fill did. With nothing left to undo
        // afterwards, the fill was a single step.
        EXPECT_EQ(document.Undo(), changed);
        EXPECT_TRUE(SamePixels(document.Image(), original));
        EXPECT_FALSE(document.IsModified());
        EXPECT_FALSE(document.CanUndo());
        document.Redo();
        EXPECT_TRUE(SamePixels(document.Image(), filled));
    }
}

TEST(FillSteps, AFillThatChangesNothingMakesNoStep)
{
    // Rows 0 and 1 are set to the first case's paint below, so its seed already has that colour.
    // In the last case x = 512 is one past the last column, 511.
    const struct
    {
        const char* what;
        c_PixelPoint seed;
        unsigned char rgb[3];
    } cases[] = {{"the region has the colour", {0, 0}, {34, 139, 34}},
                 {"black paints nothing", {40, 3}, {0, 0, 0}},
                 {"off the map", {512, 0}, {1, 2, 3}}};
    for (const c_FillCase& fill : kFills)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << fill.name << ": " << c.what);
            wxImage image = MakeRegionImage(512, 300, false);
            image.SetRGB(wxRect(0, 0, 512, 2), 34, 139, 34);
            const wxImage original = image.Copy();
            c_MapDocument document(std::move(image), std::make_shared<c_HistoryBudget>());
            // Preset, so that the IsEmpty check depends on what the fill writes, not on a default
            // value.
            c_PixelRect changed{1, 1, 1, 1};
            EXPECT_EQ(fill.fill(document, c.seed, c.rgb, changed), c_ChangeOutcome::Unchanged);
            EXPECT_TRUE(changed.IsEmpty());
            EXPECT_FALSE(document.CanUndo());
            EXPECT_FALSE(document.IsModified());
            EXPECT_TRUE(SamePixels(document.Image(), original));
        }
}

// A fill too large for the budget is still made; only its way back is gone.
TEST(FillSteps, AFillTooLargeForTheBudgetClearsTheHistory)
{
    for (const c_FillCase& c : kFills)
    {
        SCOPED_TRACE(c.name);
        // Black speckles make many runs.
        wxImage image = MakeSpeckledImage(1024, 1024, 3);
        // An unbroken black row joins the seed at (0, 0) to (1023, 0), so the bucket fill reaches
        // the pixel checked below whatever the speckles are.
        image.SetRGB(wxRect(0, 0, 1024, 1), 0, 0, 0);
        auto budget = std::make_shared<c_HistoryBudget>(1024);
        c_MapDocument document(std::move(image), budget);
        c_PixelRect changed;
        c.fill(document, {0, 0}, kPaint, changed);
        EXPECT_EQ(document.Image().GetRed(1023, 0), kPaint[0]);
        EXPECT_TRUE(document.IsModified());
        EXPECT_FALSE(document.CanUndo());
        EXPECT_LE(budget->Used(), budget->Limit());
    }
}

// A region of whole rows costs a few bytes, not a bit per pixel.
TEST(FillSteps, TheRecordOfALargeRegionIsCompact)
{
    for (const c_FillCase& c : kFills)
    {
        SCOPED_TRACE(c.name);
        wxImage image(4096, 4096, true);
        // The upper half stays black and holds the seed. Its 4096 x 2048 pixels would take
        // 1,048,576 bytes at a bit each, 64 times the limit checked below.
        image.SetRGB(wxRect(0, 2048, 4096, 2048), 1, 2, 3);
        c_MapDocument document(std::move(image), std::make_shared<c_HistoryBudget>());
        c_PixelRect changed;
        ASSERT_EQ(c.fill(document, {100, 100}, kPaint, changed), c_ChangeOutcome::Recorded);
        EXPECT_LT(document.History().Bytes(), 16384u);
    }
}
