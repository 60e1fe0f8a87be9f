/*
 * Checks the mask of changed pixels, the view that dims what did not change, and the comparison
 * that fills the mask. SetRandomly makes the same changes to a c_ChangeMask and to a plain bool
 * per pixel, and the first two tests hold the real code to that plain model. The last test
 * compares a map in memory with an older file, checks the result against DiffMapFiles on two
 * files, and then follows it through an edit, a second run and a failed run.
 */
#include "check/MapComparison.h"
#include "check/MapDiffFiles.h"
#include "png/PngCodec.h"
#include "raster/ChangeShading.h"
#include "raster/FillBlackPixels.h"
#include "support/TempDir.h"
#include "unit/MapDiffFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The plain model of a change mask: a bool per pixel.
struct c_PlainMask
{
    std::uint32_t width, height;
    // Row by row, width bits to a row. Whoever makes one must size it to width * height, since At
    // does not check.
    std::vector<bool> bits;

    bool At(std::uint32_t x, std::uint32_t y) const { return bits[std::size_t(y) * width + x]; }
    bool AnyIn(std::uint32_t left, std::uint32_t top, std::uint32_t side) const
    {
        // Blocks are cut at the right and bottom edges, so the last, partial ones count only
        // pixels that exist.
        for (std::uint32_t y = top; y < std::min(height, top + side); ++y)
            for (std::uint32_t x = left; x < std::min(width, left + side); ++x)
                if (At(x, y))
                    return true;
        return false;
    }
};

// Random runs and rectangles set in both, some reaching past the edges, and
// the black pixels of a picture within a rectangle, as a fill reports them.
void SetRandomly(c_ChangeMask& mask, c_PlainMask& plain, std::mt19937& random)
{
    const std::uint32_t width = plain.width, height = plain.height;
    for (int i = 0; i < 30; ++i)
    {
        const std::uint32_t y = random() % height, start = random() % width;
        // 1 to 140 pixels, cut at the right edge, so a run can cover a whole group of 64 pixels
        // and parts of its neighbours.
        const std::uint32_t end = std::min<std::uint32_t>(width, start + 1 + random() % 140);
        mask.SetRun(y, start, end);
        for (std::uint32_t x = start; x < end; ++x)
            plain.bits[std::size_t(y) * width + x] = true;
    }
    for (int i = 0; i < 3; ++i)
    {
        // Starts up to 5 pixels left of or above the map and is 0 to 39 pixels wide and high, so
        // it may be empty, stick out, or miss a small map altogether.
        const c_PixelRect area{static_cast<int>(random() % width) - 5, static_cast<int>(random() % height) - 5,
                               static_cast<int>(random() % 40), static_cast<int>(random() % 40)};
        mask.SetArea(area);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                if (area.Contains(static_cast<int>(x), static_cast<int>(y)))
                    plain.bits[std::size_t(y) * width + x] = true;
    }
    wxImage picture(static_cast<int>(width), static_cast<int>(height), false);
    for (std::size_t i = 0; i < std::size_t(width) * height * 3; i += 3)
        picture.GetData()[i] = picture.GetData()[i + 1] = picture.GetData()[i + 2] = random() % 3 == 0 ? 0 : 90;
    // The fill writes over the black pixels, so the copy is needed to tell afterwards which they
    // were.
    const wxImage before = picture.Copy();
    c_PixelMask filled;
    FillBlackPixels(picture, 1, 1, 1, {}, &filled);
    // At 130 x 70 this is columns 32 to 96 and rows 23 to 58. At width 1 it has no columns, and
    // nothing may be set.
    const c_PixelRect within{static_cast<int>(width / 4), static_cast<int>(height / 3), static_cast<int>(width / 2),
                             static_cast<int>(height / 2) + 1};
    mask.SetArea(within, &filled);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (within.Contains(static_cast<int>(x), static_cast<int>(y)) && before.GetRed(x, y) == 0)
                plain.bits[std::size_t(y) * width + x] = true;
}
}

TEST(ChangeMask, HoldsWhatWasSetAcrossWordsAndEdges)
{
    std::mt19937 random(7);
    // Widths 63, 64 and 65 end a row just before, at and just after a multiple of 64.
    for (const auto& [width, height] : {std::pair<std::uint32_t, std::uint32_t>{1, 9}, {63, 20}, {64, 33}, {65, 17},
                                        {130, 70}, {200, 3}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        c_ChangeMask mask(width, height);
        c_PlainMask plain{width, height, std::vector<bool>(std::size_t(width) * height)};
        SetRandomly(mask, plain, random);
        std::size_t wrong = 0;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                wrong += mask.Test(x, y) != plain.At(x, y);
        EXPECT_EQ(wrong, 0u);
        // AnyInBlock takes the block's first pixel, not its number, and here that is a multiple of
        // the side.
        for (const std::uint32_t side : {1u, 2u, 4u, 8u, 32u})
            for (std::uint32_t y = 0; y < height; y += side)
                for (std::uint32_t x = 0; x < width; x += side)
                    ASSERT_EQ(mask.AnyInBlock(x, y, side), plain.AnyIn(x, y, side)) << x << ", " << y << " / " << side;
        mask.Clear();
        EXPECT_FALSE(mask.AnyInBlock(0, 0, std::max(width, height)));
    }
}

TEST(ChangeMask, ViewsDimExactlyWhatDidNotChange)
{
    std::mt19937 random(8);
    const std::uint32_t width = 150, height = 97;
    c_ChangeMask mask(width, height);
    c_PlainMask plain{width, height, std::vector<bool>(std::size_t(width) * height)};
    SetRandomly(mask, plain, random);
    for (const c_ZoomLevel zoom : {c_ZoomLevel::Magnified(1), c_ZoomLevel::Magnified(3), c_ZoomLevel::Magnified(8),
                                   c_ZoomLevel::Reduced(2), c_ZoomLevel::Reduced(4), c_ZoomLevel::Reduced(32)})
    {
        SCOPED_TRACE(zoom.Text().ToStdString());
        const wxRect area(5, 3, 200, 120);
        const int firstColumn = 1, firstRow = 2;
        wxImage view(area.width, area.height, false);
        for (int i = 0; i < area.width * area.height * 3; ++i)
            view.GetData()[i] = static_cast<unsigned char>(random());
        // DimUnchanged works in place, so the bytes from before are kept to compare with.
        const wxImage drawn = view.Copy();
        DimUnchanged(view, area, firstColumn, firstRow, zoom, mask);
        const int m = zoom.Magnification(), b = zoom.BlockSide();
        std::size_t wrong = 0;
        for (int j = 0; j < area.height; ++j)
            for (int i = 0; i < area.width; ++i)
            {
                // From view pixel to map block: at zoom 3, i = 4 gives 1 + (5 + 4) / 3 = column 4.
                // At 1/4, i = 32 gives (1 + 5 + 32) * 4 = 152, beyond the width of 150.
                const std::uint32_t left = (firstColumn + (area.x + i) / m) * b;
                const std::uint32_t top = (firstRow + (area.y + j) / m) * b;
                const bool beyond = left >= width || top >= height;
                // One changed pixel keeps its whole block, and the part of the view beyond the map
                // is left as it was.
                const bool keep = beyond || plain.AnyIn(left, top, b);
                for (int c = 0; c < 3; ++c)
                {
                    const unsigned char was = drawn.GetData()[(j * area.width + i) * 3 + c];
                    // Dimming pulls values towards the middle: 0 becomes 85 and 255 becomes 170.
                    wrong += view.GetData()[(j * area.width + i) * 3 + c] != (keep ? was : (was + 256) / 3);
                }
            }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(MapComparison, MarksTheChangedPixelsAndReportsAsTheCommandLineDoes)
{
    TempDir dir;
    std::mt19937 random(12);
    const c_TestMap before = RandomBlocksMap(90, 70, random);
    const c_TestMap after = ChangedVersion(before, 40, 10, random);
    std::string error;
    ASSERT_TRUE(EncodePng(ImageOf(before), dir.File("older.png"), error)) << error;
    ASSERT_TRUE(EncodePng(ImageOf(after), dir.File("now.png"), error)) << error;
    const c_Palette palette;
    c_MapComparison comparison;
    const wxImage map = ImageOf(after);
    ASSERT_TRUE(comparison.Run(dir.File("older.png"), map, palette, error)) << error;
    c_MapDiff fromFiles;
    ASSERT_TRUE(DiffMapFiles(dir.File("older.png"), dir.File("now.png"), palette, {}, fromFiles, error));
    EXPECT_EQ(comparison.Diff().changedPixels, fromFiles.changedPixels);
    EXPECT_EQ(comparison.Diff().areaCount, fromFiles.areaCount);
    // Must stop here on a mismatch, or the loop could read past the end of the shorter list.
    ASSERT_EQ(comparison.Diff().largestAreas.size(), fromFiles.largestAreas.size());
    for (std::size_t i = 0; i < fromFiles.largestAreas.size(); ++i)
        EXPECT_EQ(comparison.Diff().largestAreas[i].firstPixel, fromFiles.largestAreas[i].firstPixel);
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < 70; ++y)
        for (std::uint32_t x = 0; x < 90; ++x)
            wrong += comparison.Changed()->Test(x, y) != (before.At(x, y) != after.At(x, y));
    EXPECT_EQ(wrong, 0u);
    EXPECT_FALSE(comparison.EditedSince());

    // Without a mask of pixels the rectangle itself counts as changed, so its last pixel (2, 1) is
    // marked whatever the comparison found there.
    comparison.MapEdited({0, 0, 3, 2}, nullptr);
    EXPECT_TRUE(comparison.EditedSince());
    EXPECT_TRUE(comparison.Changed()->Test(2, 1));
    // Compared again, the map as it is counts; another size forgets it all.
    ASSERT_TRUE(comparison.Run(dir.File("older.png"), map, palette, error));
    EXPECT_FALSE(comparison.EditedSince());
    // The edit did not touch the image passed to Run, so its mark must be gone again unless the
    // older file differs there.
    EXPECT_EQ(comparison.Changed()->Test(2, 1), before.At(2, 1) != after.At(2, 1));
    EXPECT_FALSE(comparison.Run(dir.File("older.png"), ImageOf(RandomBlocksMap(90, 71, random)), palette, error));
    EXPECT_EQ(error, dir.File("older.png") + ": the maps differ in size: the old one is 90 x 70, the new one 90 x 71");
    EXPECT_FALSE(comparison.HasRun());
}
