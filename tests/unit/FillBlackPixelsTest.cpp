#include "raster/FillBlackPixels.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

// Small odd sizes reach the pixels after the last whole block; a
// 2048 x 2048 image is split between two threads.
TEST(FillBlackPixels, FillGivesExactlyTheBlackPixelsTheColour)
{
    const struct
    {
        int width;
        int height;
        bool alpha;
    } cases[] = {{1, 1, false}, {37, 5, false}, {16, 3, true}, {333, 77, true}, {2048, 2048, false},
                 {2048, 2048, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.alpha ? " with alpha" : ""));
        const wxImage original = MakeSpeckledImage(c.width, c.height, 7, c.alpha);
        wxImage filled = original.Copy();
        FillBlackPixels(filled, 10, 200, 30);
        // Reporting progress splits the work differently.
        wxImage filledWithProgress = original.Copy();
        FillBlackPixels(filledWithProgress, 10, 200, 30, [](int) {});

        wxImage expected = original.Copy();
        unsigned char* pixel = expected.GetData();
        for (int i = 0; i < c.width * c.height; ++i, pixel += 3)
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                pixel[0] = 10, pixel[1] = 200, pixel[2] = 30;
        EXPECT_TRUE(SamePixels(filled, expected));
        EXPECT_TRUE(SamePixels(filledWithProgress, expected));
    }
}

// The callback may drive a window, so it must run on the calling thread,
// and a map split between two threads must still report as it goes.
TEST(FillBlackPixels, FillReportsRisingProgressFromTheCallingThread)
{
    for (const int side : {3, 2048, 3000})
    {
        SCOPED_TRACE(side);
        wxImage image = MakeSpeckledImage(side, side, 5);
        std::vector<int> percents;
        bool onOtherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        FillBlackPixels(image, 1, 2, 3, [&](int percent) {
            percents.push_back(percent);
            onOtherThread = onOtherThread || std::this_thread::get_id() != caller;
        });
        EXPECT_FALSE(onOtherThread);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end()) << "repeated percentage";
        if (side > 2000)
        {
            EXPECT_GE(percents.size(), 2u) << "only the end was reported";
        }
    }
}

TEST(FillBlackPixels, FillLeavesNearlyBlackAndKeepsAlpha)
{
    wxImage image(4, 1, true);
    image.SetRGB(1, 0, 0, 0, 1);
    image.SetAlpha();
    const unsigned char alpha[] = {0, 7, 255, 128};
    std::memcpy(image.GetAlpha(), alpha, 4);
    FillBlackPixels(image, 1, 2, 3);
    EXPECT_EQ(image.GetRed(0, 0), 1);
    EXPECT_EQ(image.GetBlue(1, 0), 1) << "(0, 0, 1) is painted, not black";
    EXPECT_EQ(image.GetRed(1, 0), 0);
    EXPECT_EQ(std::memcmp(image.GetAlpha(), alpha, 4), 0);
}

// A fill with nothing to do changes no pixel, and its mask names no pixel:
// neither one of an earlier fill, which an undo would then restore.
TEST(FillBlackPixels, FillWithNothingToDoChangesNothingAndMasksNothing)
{
    const struct
    {
        const char* name;
        wxImage original;
        unsigned char red, green, blue;
    } cases[] = {
        {"black paint", MakeSpeckledImage(50, 50, 3), 0, 0, 0},
        {"no image", wxImage(), 1, 2, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c_PixelMask filled;
        wxImage earlier(8, 8, true);
        FillBlackPixels(earlier, 1, 2, 3, {}, &filled);
        ASSERT_FALSE(filled.IsClear());

        wxImage image = c.original.IsOk() ? c.original.Copy() : wxImage();
        FillBlackPixels(image, c.red, c.green, c.blue, {}, &filled);
        EXPECT_EQ(image.IsOk(), c.original.IsOk());
        if (c.original.IsOk())
        {
            EXPECT_TRUE(SamePixels(image, c.original));
        }
        const std::size_t pixels = c.original.IsOk() ? 50u * 50u : 0u;
        EXPECT_EQ(filled.Pixels(), pixels);
        EXPECT_TRUE(filled.IsClear());
    }
}

// The mask of a fill is what its undo restores: it must name exactly the
// pixels that were black, on pages split between threads and at the
// image's ragged end.
TEST(FillBlackPixels, FillMaskNamesExactlyThePixelsThatWereBlack)
{
    for (const int side : {1, 37, 2048, 3001})
    {
        SCOPED_TRACE(side);
        const wxImage original = MakeSpeckledImage(side, side, 11);
        wxImage image = original.Copy();
        c_PixelMask filled;
        FillBlackPixels(image, 10, 200, 30, {}, &filled);
        ASSERT_EQ(filled.Pixels(), std::size_t(side) * side);
        const unsigned char* pixel = original.GetData();
        for (std::size_t i = 0; i < filled.Pixels(); ++i, pixel += 3)
            ASSERT_EQ(filled.Test(i), (pixel[0] | pixel[1] | pixel[2]) == 0) << "pixel " << i;
    }
}

// Each page is kept in its smallest form, and every form names the same
// pixels; undoing a fill relies on it.
TEST(FillBlackPixels, FillMaskKeepsEachPageInItsSmallestForm)
{
    // Pages of 1024 rows of 1024: all black, none black, two black runs
    // (across words' edges, one across a row's end), noise, and a black end
    // shorter than a page.
    const int width = 1024;
    const int height = 4 * 1024 + 3;
    wxImage image(width, height, true);
    image.SetRGB(wxRect(0, 1024, width, 3 * 1024), 5, 5, 5);
    image.SetRGB(wxRect(13, 2500, 20, 1), 0, 0, 0);
    image.SetRGB(wxRect(1000, 2600, 24, 1), 0, 0, 0);
    image.SetRGB(wxRect(0, 2601, 9, 1), 0, 0, 0);
    image.Paste(MakeSpeckledImage(width, 1024, 3), 0, 3 * 1024);
    const wxImage original = image.Copy();
    c_PixelMask filled;
    FillBlackPixels(image, 1, 2, 3, {}, &filled);
    ASSERT_EQ(filled.PageCount(), 5u);
    const c_PixelMask::c_PageState expected[] = {c_PixelMask::c_PageState::Full, c_PixelMask::c_PageState::Clear,
                                                 c_PixelMask::c_PageState::Runs, c_PixelMask::c_PageState::Bits,
                                                 c_PixelMask::c_PageState::Full};
    for (std::size_t page = 0; page < 5; ++page)
        EXPECT_EQ(filled.PageState(page), expected[page]) << "page " << page;
    EXPECT_EQ(filled.PageRuns(2).size(), 2u);
    const unsigned char* pixel = original.GetData();
    for (std::size_t i = 0; i < filled.Pixels(); ++i, pixel += 3)
        ASSERT_EQ(filled.Test(i), (pixel[0] | pixel[1] | pixel[2]) == 0) << "pixel " << i;
    EXPECT_LT(filled.Bytes(), 140u * 1024u);

    // Filling again finds nothing black.
    FillBlackPixels(image, 1, 2, 3, {}, &filled);
    EXPECT_TRUE(filled.IsClear());
}
