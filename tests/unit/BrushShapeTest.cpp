/*
 * Checks the two steps that prepare a brush picture, colouring and turning, on tiny shapes whose
 * pixels can be told in advance. Black means unpainted in both, and an invalid image comes back
 * invalid.
 */
#include "raster/BrushShape.h"

#include <gtest/gtest.h>

TEST(BrushShape, ColouringPaintsEveryNonBlackPixel)
{
    wxImage shape(3, 1, true);
    // The darkest colour that is not black, and only in blue: a test of red alone or a brightness
    // limit would miss it.
    shape.SetRGB(1, 0, 0, 0, 1);
    shape.SetRGB(2, 0, 255, 255, 255);
    const wxImage coloured = ColourBrushShape(shape, wxColour(5, 6, 7));
    EXPECT_EQ(coloured.GetRed(0, 0), 0);
    EXPECT_EQ(coloured.GetRed(1, 0), 5);
    EXPECT_EQ(coloured.GetBlue(2, 0), 7);
    EXPECT_FALSE(coloured.HasAlpha());

    const wxImage black = ColourBrushShape(shape, *wxBLACK);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(black.GetRed(x, 0) | black.GetGreen(x, 0) | black.GetBlue(x, 0), 0);
    EXPECT_FALSE(ColourBrushShape(wxImage(), *wxRED).IsOk());
}

TEST(BrushShape, RotationFillsUncoveredCornersWithBlackWhateverTheMask)
{
    wxImage shape(20, 10, false);
    shape.SetRGB(wxRect(0, 0, 20, 10), 255, 255, 255);
    // wxImage's own rotation fills uncovered corners with the mask colour, and white corners would
    // count as painted.
    shape.SetMaskColour(255, 255, 255);
    const wxImage turned = RotateBrushShape(shape, 0.5);
    ASSERT_TRUE(turned.IsOk());
    // The box grows to about 20 cos 0.5 + 10 sin 0.5 = 22.3 by 18.4.
    EXPECT_GT(turned.GetWidth(), 20);
    EXPECT_GT(turned.GetHeight(), 10);
    EXPECT_EQ(turned.GetRed(0, 0) | turned.GetGreen(0, 0) | turned.GetBlue(0, 0), 0);
    const int w = turned.GetWidth() - 1;
    const int h = turned.GetHeight() - 1;
    EXPECT_EQ(turned.GetRed(w, h) | turned.GetGreen(w, h) | turned.GetBlue(w, h), 0);
    EXPECT_EQ(turned.GetRed(w / 2, h / 2), 255);
    // No interpolation: only the shape's own colours appear.
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x)
        {
            const int r = turned.GetRed(x, y);
            ASSERT_TRUE(r == 0 || r == 255) << x << "," << y;
        }
    EXPECT_FALSE(RotateBrushShape(wxImage(), 0.1).IsOk());
}
