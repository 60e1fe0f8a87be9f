/*
 * Checks the built-in brush and the list's lookups, copies and clearing. GetBrush answers an index
 * outside the list with a record like a default c_PaintBrush, so a caller gets an empty brush and
 * no error. Brushes handed out are separate from those kept, and the scratch brush that ParseKey
 * fills is not part of what Clear empties.
 */
#include "brushes/PaintBrushList.h"

#include <gtest/gtest.h>

namespace
{
void ExpectEmptyRecord(const c_PaintBrush& brush)
{
    EXPECT_TRUE(brush.description.empty());
    EXPECT_EQ(brush.type, 0);
    EXPECT_TRUE(brush.dataFileName.empty());
    EXPECT_TRUE(brush.brushFileName.empty());
    EXPECT_EQ(brush.pointCount, 0);
    EXPECT_EQ(brush.imageSizeX, 0u);
    EXPECT_EQ(brush.imageSizeY, 0u);
    EXPECT_EQ(brush.hotspotX, 0u);
    EXPECT_EQ(brush.hotspotY, 0u);
    EXPECT_TRUE(brush.reserved.empty());
    EXPECT_FALSE(brush.image.IsOk());
    EXPECT_TRUE(brush.points.empty());
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

bool IsBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}
}

TEST(PaintBrushList, BuiltInBrushIsA40PixelSquareReachingTheEdges)
{
    const c_PaintBrush brush = MakeBuiltInBrush();
    EXPECT_EQ(brush.description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(brush.type, BRUSH_TYPE_IMAGE);
    EXPECT_TRUE(brush.dataFileName.empty());
    EXPECT_TRUE(brush.brushFileName.empty());
    EXPECT_EQ(brush.imageSizeX, 64u);
    EXPECT_EQ(brush.imageSizeY, 64u);
    EXPECT_EQ(brush.hotspotX, 32u);
    EXPECT_EQ(brush.hotspotY, 32u);
    ASSERT_TRUE(brush.image.IsOk());
    EXPECT_EQ(brush.image.GetWidth(), 64);
    EXPECT_EQ(brush.image.GetHeight(), 64);
    EXPECT_FALSE(brush.image.HasAlpha());

    // The square spans 24 to 63 both ways, 64 - 24 = 40 pixels. These points lie on its corners
    // and inside it; those of the next loop lie one pixel outside it or in the picture's other
    // corners.
    for (const auto& [x, y] : {std::pair{24, 24}, {40, 40}, {63, 63}, {32, 32}, {63, 24}, {24, 63}})
        EXPECT_TRUE(IsWhite(brush.image, x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{23, 23}, {23, 63}, {0, 0}, {63, 23}, {0, 63}})
        EXPECT_TRUE(IsBlack(brush.image, x, y)) << x << "," << y;
}

TEST(PaintBrushList, GetBrushOutsideTheListGivesTheEmptyRecord)
{
    c_PaintBrushList list;
    ExpectEmptyRecord(list.GetBrush(0));
    list.Add(MakeBuiltInBrush());
    EXPECT_EQ(list.GetBrush(0).description, "16 x 16 Pixel Solid Colour");
    ExpectEmptyRecord(list.GetBrush(1));
    // The largest 32-bit index, which is also what -1 becomes when converted; a bounds check that
    // added one to it in 32 bits would wrap to 0.
    ExpectEmptyRecord(list.GetBrush(0xFFFFFFFFu));
    ExpectEmptyRecord(c_PaintBrush());
}

TEST(PaintBrushList, ACopyFromTheListOwnsItsPixelsAndPoints)
{
    c_PaintBrushList list;
    c_PaintBrush withPoints = MakeBuiltInBrush();
    withPoints.points = {{1, 2}};
    list.Add(withPoints);

    c_PaintBrush copy = list.GetBrush(0);
    // Copies of a wxImage share their pixels by reference count, so this write must split the copy
    // off first or it would reach the list. It covers the whole picture, so both points read below
    // would show it.
    copy.image.SetRGB(wxRect(0, 0, 64, 64), 10, 20, 30);
    copy.points.push_back({3, 4});

    const c_PaintBrush kept = list.GetBrush(0);
    EXPECT_TRUE(IsWhite(kept.image, 32, 32));
    EXPECT_TRUE(IsBlack(kept.image, 0, 0));
    EXPECT_EQ(kept.points.size(), 1u);
}

TEST(PaintBrushList, ClearEmptiesTheListButKeepsTheScratchBrush)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    // ParseKey stores the value in scratchBrush and not in a listed brush.
    ASSERT_TRUE(list.ParseKey("[HOTSPOT_X]", "7"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.scratchBrush.hotspotX, 7u);
}
