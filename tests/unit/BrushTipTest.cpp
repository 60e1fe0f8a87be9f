/*
 * Checks how a brush tip combines a colour, a selected brush and a turn, and what StampAt then
 * paints. The tests hold the tip to making its picture from the selected brush, the current colour
 * and the total turn, so that recolouring and turning back and forth lose nothing. SetBrush keeps
 * the colour but starts the turn again from zero.
 */
#include "brushes/BrushTip.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

namespace
{
// Counts the document pixels of one colour.
int CountColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b)
{
    int count = 0;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        count += p[0] == r && p[1] == g && p[2] == b;
    return count;
}

// False as soon as a third colour turns up, such as a blend from a smoothed rotation. Alpha is not
// looked at.
bool OnlyBlackAnd(const wxImage& image, const wxColour& colour)
{
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    {
        const bool black = (p[0] | p[1] | p[2]) == 0;
        const bool painted = p[0] == colour.Red() && p[1] == colour.Green() && p[2] == colour.Blue();
        if (!black && !painted)
            return false;
    }
    return true;
}

c_BrushTip RedBuiltInTip()
{
    c_BrushTip tip;
    tip.SetColour(*wxRED);
    tip.SetBrush(MakeBuiltInBrush());
    return tip;
}
}

TEST(BrushTip, StampsTheBrushInItsColourWithTheHotspotOnThePixel)
{
    const c_BrushTip tip = RedBuiltInTip();
    wxImage document(256, 256, true);
    const c_PixelRect changed = tip.StampAt(document, 100, 100);
    EXPECT_EQ(CountColour(document, 255, 0, 0), 40 * 40);
    // The picture's corner lands at 100 - 32 = 68. Its painted part is columns and rows 24 to 63,
    // so red runs from 92 to 131.
    EXPECT_EQ(document.GetRed(92, 92), 255);
    EXPECT_EQ(document.GetRed(131, 131), 255);
    EXPECT_EQ(document.GetRed(132, 131), 0);
    // The returned area is the whole 64 x 64 picture, not just the 40 x 40 painted pixels.
    EXPECT_EQ(changed, (c_PixelRect{68, 68, 64, 64}));
}

TEST(BrushTip, RecolouringNeverWearsTheShapeDown)
{
    c_BrushTip tip = RedBuiltInTip();
    wxImage document(128, 128, true);

    // Black leaves no pixel to tell the shape by. Colouring this result again, instead of the
    // selected picture, would paint nothing from here on.
    ASSERT_TRUE(tip.SetColour(*wxBLACK));
    EXPECT_TRUE(tip.StampAt(document, 64, 64).IsEmpty());
    EXPECT_EQ(CountColour(document, 0, 0, 0), 128 * 128) << "black paints nothing";

    ASSERT_TRUE(tip.SetColour(wxColour(0, 0, 255)));
    tip.StampAt(document, 64, 64);
    EXPECT_EQ(CountColour(document, 0, 0, 255), 40 * 40) << "the whole brush paints again after black";
}

TEST(BrushTip, ColourPickedBeforeTheBrushApplies)
{
    c_BrushTip tip;
    // SetColour returns whether the colour changed.
    EXPECT_FALSE(tip.SetColour(wxColour(0, 0, 0))) << "an unset colour reads as black";
    EXPECT_TRUE(tip.SetColour(wxColour(1, 2, 3)));
    tip.SetBrush(MakeBuiltInBrush());
    wxImage document(128, 128, true);
    tip.StampAt(document, 64, 64);
    EXPECT_EQ(CountColour(document, 1, 2, 3), 40 * 40);
}

TEST(BrushTip, SameColourWithAnotherAlphaChangesNothing)
{
    c_BrushTip tip = RedBuiltInTip();
    EXPECT_FALSE(tip.SetColour(wxColour(255, 0, 0, 10)));
    EXPECT_EQ(tip.Colour().Alpha(), wxALPHA_OPAQUE);
}

TEST(BrushTip, TheSelectedBrushItselfIsNeverChanged)
{
    const c_PaintBrush selected = MakeBuiltInBrush();
    c_BrushTip tip;
    tip.SetColour(*wxGREEN);
    tip.SetBrush(selected);
    tip.Turn(3);
    // Pixel (40, 40) is in the painted part. Copies of a wxImage share their data, so colouring it
    // in place could show here as green.
    EXPECT_EQ(selected.image.GetRed(40, 40), 255);
    EXPECT_EQ(selected.image.GetGreen(40, 40), 255);
    EXPECT_EQ(selected.image.GetWidth(), 64);
}

TEST(BrushTip, OneTurnGrowsToTheBoundingBoxWithTheHotspotAtItsCentre)
{
    c_BrushTip tip = RedBuiltInTip();
    tip.Turn(1);
    const c_PaintBrush& turned = tip.Brush();
    // 64 * (cos 0.1 + sin 0.1) is a little over 70; Rotate rounds the box outwards.
    EXPECT_GE(turned.image.GetWidth(), 70);
    EXPECT_LE(turned.image.GetWidth(), 74);
    EXPECT_EQ(turned.image.GetWidth(), turned.image.GetHeight());
    EXPECT_EQ(turned.hotspotX, std::uint32_t(turned.image.GetWidth() / 2));
    EXPECT_EQ(turned.hotspotY, std::uint32_t(turned.image.GetHeight() / 2));
    EXPECT_TRUE(OnlyBlackAnd(turned.image, *wxRED));
    // The turned square keeps about its area.
    EXPECT_NEAR(CountColour(turned.image, 255, 0, 0), 40 * 40, 120);
}

TEST(BrushTip, ManyTurnsStayTheSizeOfOneTurnByTheTotal)
{
    c_BrushTip stepped = RedBuiltInTip();
    // Turning the last result each time would enlarge the box again and again and wear the edges;
    // a single rotation by the total does neither.
    for (int i = 0; i < 80; ++i)
        stepped.Turn(1);
    c_BrushTip atOnce = RedBuiltInTip();
    atOnce.Turn(80);
    // Never beyond the diagonal of the selected 64 x 64 picture.
    EXPECT_LE(stepped.Brush().image.GetWidth(), 92);
    EXPECT_TRUE(SamePixels(stepped.Brush().image, atOnce.Brush().image));
}

TEST(BrushTip, TurningBackRestoresTheSelectedBrush)
{
    c_BrushTip tip = RedBuiltInTip();
    // A real copy, because plain assignment would share the tip's pixels.
    const wxImage before = tip.Brush().image.Copy();
    tip.Turn(5);
    tip.Turn(-2);
    tip.Turn(-3);
    EXPECT_TRUE(SamePixels(tip.Brush().image, before));
    EXPECT_EQ(tip.Brush().hotspotX, 32u);
    EXPECT_EQ(tip.Brush().hotspotY, 32u);
}

TEST(BrushTip, RecolouringATurnedBrushColoursAllOfIt)
{
    c_BrushTip tip = RedBuiltInTip();
    tip.Turn(7);
    const int painted = CountColour(tip.Brush().image, 255, 0, 0);
    // The turned picture must be larger than the selected one, or colouring only 64 x 64 pixels of
    // it could go unnoticed.
    ASSERT_GT(tip.Brush().image.GetWidth(), 64);
    tip.SetColour(wxColour(0, 128, 0));
    EXPECT_EQ(CountColour(tip.Brush().image, 0, 128, 0), painted);
    EXPECT_TRUE(OnlyBlackAnd(tip.Brush().image, wxColour(0, 128, 0)));
}

TEST(BrushTip, SelectingABrushAgainForgetsTheTurn)
{
    c_BrushTip tip = RedBuiltInTip();
    tip.Turn(4);
    tip.SetBrush(MakeBuiltInBrush());
    EXPECT_EQ(tip.Brush().image.GetWidth(), 64);
    EXPECT_EQ(tip.Brush().hotspotX, 32u);
}

TEST(BrushTip, BrushesWithoutAPicturePaintNothing)
{
    c_PaintBrush points;
    points.type = BRUSH_TYPE_POINTS;
    points.points = {{1, 2}, {3, 4}};
    c_PaintBrush empty;
    empty.type = BRUSH_TYPE_IMAGE;
    // A points brush, an image brush without an image, and a brush left at its defaults.
    for (const c_PaintBrush& brush : {points, empty, c_PaintBrush()})
    {
        c_BrushTip tip;
        tip.SetColour(*wxRED);
        tip.SetBrush(brush);
        tip.Turn(1);
        wxImage document(64, 64, true);
        EXPECT_TRUE(tip.StampAt(document, 10, 10).IsEmpty());
        EXPECT_EQ(CountColour(document, 0, 0, 0), 64 * 64);
    }
    c_BrushTip noBrush;
    noBrush.Turn(1);
    wxImage document(64, 64, true);
    EXPECT_TRUE(noBrush.StampAt(document, 10, 10).IsEmpty());
}

TEST(BrushTip, HotspotFarOutsideThePictureStillClips)
{
    c_PaintBrush brush = MakeBuiltInBrush();
    // Too large for an int. Taken as it is, it puts the picture near x = -4000000000; read as
    // signed 32 bits it is -294967296 and puts it far to the right. Neither reaches the document.
    brush.hotspotX = 4000000000u;
    c_BrushTip tip;
    tip.SetColour(*wxRED);
    tip.SetBrush(brush);
    wxImage document(64, 64, true);
    EXPECT_TRUE(tip.StampAt(document, 10, 10).IsEmpty());
}
