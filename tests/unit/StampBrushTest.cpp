/*
 * Stamps the built-in brush, coloured through ColourBrushShape, onto fresh documents and checks
 * both the changed pixels and the rectangle StampBrush returns. The two differ: the 64 x 64 brush
 * is white only from (24, 24) to (63, 63), and its black part counts as covered but paints
 * nothing. PaintedExactly compares the whole document, so a stray pixel fails a test as surely as
 * a missing one. Alpha and invalid images have tests of their own.
 */
#include "raster/StampBrush.h"
#include "raster/BrushShape.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int kStampSide = 256;

struct c_StampCase
{
    const char* name;
    int column;
    int row;
    c_PixelRect painted;
};

// Pixels of the given colour, and whether they are exactly the rectangle.
bool PaintedExactly(const wxImage& image, const c_PixelRect& rect, unsigned char r, unsigned char g,
                    unsigned char b)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            const bool painted = image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
            // Fails in both directions: a pixel missing inside the rectangle and one painted
            // outside it. An empty rectangle therefore demands that no pixel has the colour.
            if (inside != painted)
                return false;
        }
    return true;
}
}

TEST(StampBrush, StampPaintsTheBrushSquareClippedAtEveryEdgeAndCorner)
{
    const int last = kStampSide - 1;
    // Column and row name the point under brush pixel (32, 32). For column 100 the brush starts at
    // 68 and its white part at 68 + 24 = 92, 40 wide. For column 255 it starts at 223, so white
    // begins at 247 and 9 columns remain.
    const c_StampCase cases[] = {
        {"middle", 100, 100, {92, 92, 40, 40}},
        {"top left corner", 0, 0, {0, 0, 32, 32}},
        {"top right corner", last, 0, {kStampSide - 9, 0, 9, 32}},
        {"bottom left corner", 0, last, {0, kStampSide - 9, 32, 9}},
        {"bottom right corner", last, last, {kStampSide - 9, kStampSide - 9, 9, 9}},
        {"top edge", 100, 0, {92, 0, 40, 32}},
        {"left edge", 0, 100, {0, 92, 32, 40}},
        {"right edge", last, 100, {kStampSide - 9, 92, 9, 40}},
        {"bottom edge", 100, last, {92, kStampSide - 9, 40, 9}},
        {"square just off the left", -32, 100, {0, 0, 0, 0}},
        {"square just off the bottom", 100, kStampSide + 8, {0, 0, 0, 0}},
        {"far outside", -100000, 100000, {0, 0, 0, 0}},
    };
    const wxImage brush = ColourBrushShape(MakeBuiltInBrushShape(), *wxRED);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxImage document(kStampSide, kStampSide, true);
        const int left = c.column - 32;
        const int top = c.row - 32;
        const c_PixelRect covered = StampBrush(document, brush, left, top);
        EXPECT_TRUE(PaintedExactly(document, c.painted, 255, 0, 0));

        // The covered rectangle is the whole brush clipped to the document.
        wxRect expected(left, top, 64, 64);
        expected.Intersect(wxRect(0, 0, kStampSide, kStampSide));
        // Nothing painted does not mean nothing covered: at row 264 the brush starts at 232, so 24
        // black rows still overlap the document.
        if (expected.IsEmpty())
            EXPECT_TRUE(covered.IsEmpty());
        else
            EXPECT_EQ(covered, (c_PixelRect{expected.x, expected.y, expected.width, expected.height}));
    }
}

TEST(StampBrush, BlackBrushPixelsLeaveTheDocumentAlone)
{
    wxImage document(kStampSide, kStampSide, false);
    document.SetRGB(wxRect(0, 0, kStampSide, kStampSide), 0, 90, 0);
    StampBrush(document, ColourBrushShape(MakeBuiltInBrushShape(), *wxBLUE), 10, 10);
    // Brush pixel (23, 23) is black, (24, 24) white.
    EXPECT_EQ(document.GetGreen(33, 33), 90);
    EXPECT_EQ(document.GetBlue(33, 33), 0);
    EXPECT_EQ(document.GetBlue(34, 34), 255);
    EXPECT_TRUE(PaintedExactly(document, {34, 34, 40, 40}, 0, 0, 255));
}

TEST(StampBrush, StampMakesCopiedPixelsOpaqueOnly)
{
    wxImage document(kStampSide, kStampSide, true);
    document.InitAlpha();
    // InitAlpha starts out opaque, so alpha is zeroed to make the stamped pixels stand out.
    std::memset(document.GetAlpha(), 0, kStampSide * kStampSide);
    StampBrush(document, ColourBrushShape(MakeBuiltInBrushShape(), *wxRED), 0, 0);
    EXPECT_EQ(document.GetAlpha(24, 24), wxALPHA_OPAQUE);
    EXPECT_EQ(document.GetAlpha(63, 63), wxALPHA_OPAQUE);
    EXPECT_EQ(document.GetAlpha(23, 23), 0);
    EXPECT_EQ(document.GetAlpha(64, 64), 0);
}

TEST(StampBrush, StampOnInvalidImagesDoesNothing)
{
    wxImage invalid;
    EXPECT_TRUE(StampBrush(invalid, MakeBuiltInBrushShape(), 0, 0).IsEmpty());
    wxImage document(64, 64, true);
    EXPECT_TRUE(StampBrush(document, wxImage(), 0, 0).IsEmpty());
}
