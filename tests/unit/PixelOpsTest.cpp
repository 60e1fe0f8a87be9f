/*
 * Checks the pixel work behind painting: stamping a brush on a document, filling black areas,
 * colouring and rotating brush shapes, and making a black map. Black means unpainted in a document
 * and transparent in a brush, and most expectations follow from that. A brush starts as a shape,
 * gets its colour from ColourBrushShape and then goes to StampBrush, which changes the document in
 * place and returns the rectangle it covered. Results are compared with rectangles or with images
 * computed pixel by pixel in the test.
 */
#include "raster/PixelOps.h"
#include "raster/BlackMap.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
constexpr int kSide = 256;

// Column and row are where brush pixel (32, 32) lands in the document. The rectangle is what
// should end up coloured, which is smaller than the area the brush covers.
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
            // The right and bottom bounds are exclusive, so a rectangle of width 0 holds no pixel,
            // and the function then checks that the colour appears nowhere.
            const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            const bool painted = image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
            if (inside != painted)
                return false;
        }
    return true;
}
}

TEST(PixelOps, StampPaintsTheBrushSquareClippedAtEveryEdgeAndCorner)
{
    const int last = kSide - 1;
    // Only brush pixels 24 to 63 in each direction are painted. At column 100 the brush starts at
    // 68 and the square at 92, 40 wide. At column 0 the square would start at -8, so 32 columns
    // remain; at column 255 it starts at 247, so 9 remain.
    const c_StampCase cases[] = {
        {"middle", 100, 100, {92, 92, 40, 40}},
        {"top left corner", 0, 0, {0, 0, 32, 32}},
        {"top right corner", last, 0, {kSide - 9, 0, 9, 32}},
        {"bottom left corner", 0, last, {0, kSide - 9, 32, 9}},
        {"bottom right corner", last, last, {kSide - 9, kSide - 9, 9, 9}},
        {"top edge", 100, 0, {92, 0, 40, 32}},
        {"left edge", 0, 100, {0, 92, 32, 40}},
        {"right edge", last, 100, {kSide - 9, 92, 9, 40}},
        {"bottom edge", 100, last, {92, kSide - 9, 40, 9}},
        {"square just off the left", -32, 100, {0, 0, 0, 0}},
        {"square just off the bottom", 100, kSide + 8, {0, 0, 0, 0}},
        {"far outside", -100000, 100000, {0, 0, 0, 0}},
    };
    const wxImage brush = ColourBrushShape(MakeBuiltInBrushShape(), *wxRED);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxImage document(kSide, kSide, true);
        const int left = c.column - 32;
        const int top = c.row - 32;
        // Covered and painted can differ: with the square just off the bottom, the brush starts at
        // row 232 and still covers 24 rows, all of them through black brush pixels that paint
        // nothing.
        const c_PixelRect covered = StampBrush(document, brush, left, top);
        EXPECT_TRUE(PaintedExactly(document, c.painted, 255, 0, 0));

        // The covered rectangle is the whole brush clipped to the document.
        wxRect expected(left, top, 64, 64);
        expected.Intersect(wxRect(0, 0, kSide, kSide));
        if (expected.IsEmpty())
            EXPECT_TRUE(covered.IsEmpty());
        else
            EXPECT_EQ(covered, (c_PixelRect{expected.x, expected.y, expected.width, expected.height}));
    }
}

TEST(PixelOps, BlackBrushPixelsLeaveTheDocumentAlone)
{
    wxImage document(kSide, kSide, false);
    // The image was created without being cleared, so its pixels are undefined until this fills
    // them.
    document.SetRGB(wxRect(0, 0, kSide, kSide), 0, 90, 0);
    StampBrush(document, ColourBrushShape(MakeBuiltInBrushShape(), *wxBLUE), 10, 10);
    // Brush pixel (23, 23) is black, (24, 24) white.
    EXPECT_EQ(document.GetGreen(33, 33), 90);
    EXPECT_EQ(document.GetBlue(33, 33), 0);
    EXPECT_EQ(document.GetBlue(34, 34), 255);
    // The square starts at 10 + 24 = 34 and is 40 wide, and nothing outside it may be blue.
    EXPECT_TRUE(PaintedExactly(document, {34, 34, 40, 40}, 0, 0, 255));
}

TEST(PixelOps, StampMakesCopiedPixelsOpaqueOnly)
{
    wxImage document(kSide, kSide, true);
    document.InitAlpha();
    // Alpha has one byte per pixel, kept apart from the colours. Starting fully transparent makes
    // each pixel the stamp touches stand out.
    std::memset(document.GetAlpha(), 0, kSide * kSide);
    StampBrush(document, ColourBrushShape(MakeBuiltInBrushShape(), *wxRED), 0, 0);
    // The first two points are opposite corners of the copied square. (23, 23) lies under the
    // brush but on a black pixel, and (64, 64) is just outside the brush.
    EXPECT_EQ(document.GetAlpha(24, 24), wxALPHA_OPAQUE);
    EXPECT_EQ(document.GetAlpha(63, 63), wxALPHA_OPAQUE);
    EXPECT_EQ(document.GetAlpha(23, 23), 0);
    EXPECT_EQ(document.GetAlpha(64, 64), 0);
}

TEST(PixelOps, StampOnInvalidImagesDoesNothing)
{
    wxImage invalid;
    EXPECT_TRUE(StampBrush(invalid, MakeBuiltInBrushShape(), 0, 0).IsEmpty());
    wxImage document(64, 64, true);
    EXPECT_TRUE(StampBrush(document, wxImage(), 0, 0).IsEmpty());
}

// Small odd sizes reach the pixels after the last whole block; a
// 2048 x 2048 image is split between two threads.
TEST(PixelOps, FillGivesExactlyTheBlackPixelsTheColour)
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
        // Assigning a wxImage shares its pixels, so Copy is needed to keep the original as the
        // starting point for all three results.
        wxImage filled = original.Copy();
        FillBlackPixels(filled, 10, 200, 30);
        // Reporting progress splits the work differently.
        wxImage filledWithProgress = original.Copy();
        FillBlackPixels(filledWithProgress, 10, 200, 30, [](int) {});

        wxImage expected = original.Copy();
        // A plain loop over the RGB triples serves as the reference. A pixel is filled only if all
        // three channels are 0.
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
TEST(PixelOps, FillReportsRisingProgressFromTheCallingThread)
{
    // Side 3 has too few pixels for many steps but must still report the end. The two larger sides
    // must also report something before it.
    for (const int side : {3, 2048, 3000})
    {
        SCOPED_TRACE(side);
        wxImage image = MakeSpeckledImage(side, side, 5);
        std::vector<int> percents;
        bool onOtherThread = false;
        const std::thread::id caller = std::this_thread::get_id();
        FillBlackPixels(image, 1, 2, 3, [&](int percent) {
            percents.push_back(percent);
            // Once set, the flag stays set, so a single call from another thread is enough to fail
            // the test.
            onOtherThread = onOtherThread || std::this_thread::get_id() != caller;
        });
        EXPECT_FALSE(onOtherThread);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        // Sorted and without equal neighbours together mean that the percentages strictly rise.
        EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end()) << "repeated percentage";
        if (side > 2000)
        {
            EXPECT_GE(percents.size(), 2u) << "only the end was reported";
        }
    }
}

TEST(PixelOps, FillLeavesNearlyBlackAndKeepsAlpha)
{
    wxImage image(4, 1, true);
    image.SetRGB(1, 0, 0, 0, 1);
    // Creates the alpha channel, whose values are then overwritten with four different ones, so
    // that any change to them would show.
    image.SetAlpha();
    const unsigned char alpha[] = {0, 7, 255, 128};
    std::memcpy(image.GetAlpha(), alpha, 4);
    FillBlackPixels(image, 1, 2, 3);
    EXPECT_EQ(image.GetRed(0, 0), 1);
    EXPECT_EQ(image.GetBlue(1, 0), 1) << "(0, 0, 1) is painted, not black";
    EXPECT_EQ(image.GetRed(1, 0), 0);
    EXPECT_EQ(std::memcmp(image.GetAlpha(), alpha, 4), 0);
}

TEST(PixelOps, FillWithBlackChangesNothing)
{
    const wxImage original = MakeSpeckledImage(50, 50, 3);
    wxImage image = original.Copy();
    FillBlackPixels(image, 0, 0, 0);
    EXPECT_TRUE(SamePixels(image, original));
    // No check follows for the invalid image: the call only has to return without touching pixel
    // data that is not there.
    wxImage invalid;
    FillBlackPixels(invalid, 1, 1, 1);
}

TEST(PixelOps, ColouringPaintsEveryNonBlackPixel)
{
    // Pixel 0 is black, pixel 1 almost black and pixel 2 white. The last two must come out in the
    // same full colour, as brightness does not scale it.
    wxImage shape(3, 1, true);
    shape.SetRGB(1, 0, 0, 0, 1);
    shape.SetRGB(2, 0, 255, 255, 255);
    const wxImage coloured = ColourBrushShape(shape, wxColour(5, 6, 7));
    EXPECT_EQ(coloured.GetRed(0, 0), 0);
    EXPECT_EQ(coloured.GetRed(1, 0), 5);
    EXPECT_EQ(coloured.GetBlue(2, 0), 7);
    EXPECT_FALSE(coloured.HasAlpha());

    // A black brush colour turns the whole shape black, and the OR of the three channels is 0 only
    // if each of them is.
    const wxImage black = ColourBrushShape(shape, *wxBLACK);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(black.GetRed(x, 0) | black.GetGreen(x, 0) | black.GetBlue(x, 0), 0);
    EXPECT_FALSE(ColourBrushShape(wxImage(), *wxRED).IsOk());
}

TEST(PixelOps, RotationFillsUncoveredCornersWithBlackWhateverTheMask)
{
    wxImage shape(20, 10, false);
    shape.SetRGB(wxRect(0, 0, 20, 10), 255, 255, 255);
    // The mask has the colour of the shape itself. wxImage fills uncovered corners with the mask
    // colour when there is one, which here would make them white and hide the shape's outline.
    shape.SetMaskColour(255, 255, 255);
    const wxImage turned = RotateBrushShape(shape, 0.5);
    ASSERT_TRUE(turned.IsOk());
    EXPECT_GT(turned.GetWidth(), 20);
    EXPECT_GT(turned.GetHeight(), 10);
    EXPECT_EQ(turned.GetRed(0, 0) | turned.GetGreen(0, 0) | turned.GetBlue(0, 0), 0);
    // Index of the last column and row, used both for the far corner and as the inclusive bounds
    // of the loops.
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

TEST(CreateBlackMap, IsAllBlackWithoutAlpha)
{
    const wxImage map = CreateBlackMap(4096);
    ASSERT_TRUE(map.IsOk());
    EXPECT_EQ(map.GetSize(), wxSize(4096, 4096));
    EXPECT_FALSE(map.HasAlpha());
    const unsigned char* data = map.GetData();
    const std::size_t bytes = std::size_t(4096) * 4096 * 3;
    // Comparing the data with itself shifted by one byte shows that each byte equals the next.
    // With the first byte 0, all 50331648 of them are 0.
    EXPECT_TRUE(data[0] == 0 && std::memcmp(data, data + 1, bytes - 1) == 0);
}
