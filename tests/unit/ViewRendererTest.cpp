#include "raster/ViewRenderer.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

namespace
{
// The picture the view must show, built the other way round from the
// renderer: each document pixel paints its zoom by zoom block of the view,
// over the background.
wxImage ExpectedView(const wxImage& document, int firstColumn, int firstRow, int zoom, const wxRect& area,
                     const wxColour& background)
{
    wxImage view(area.width, area.height, false);
    const wxRect viewRect(area.GetSize());
    view.SetRGB(viewRect, background.Red(), background.Green(), background.Blue());
    for (int row = 0; row < document.GetHeight(); ++row)
        for (int column = 0; column < document.GetWidth(); ++column)
        {
            wxRect block((column - firstColumn) * zoom - area.x, (row - firstRow) * zoom - area.y, zoom, zoom);
            block.Intersect(viewRect);
            if (!block.IsEmpty())
                view.SetRGB(block, document.GetRed(column, row), document.GetGreen(column, row),
                            document.GetBlue(column, row));
        }
    return view;
}
}

TEST(ViewRenderer, MagnifiesTheScrolledDocumentWithBackgroundBeyondItsEdges)
{
    const wxImage document = MakeSpeckledImage(64, 48, 11);
    const wxColour background(12, 34, 56);
    const struct
    {
        int firstColumn;
        int firstRow;
        int zoom;
        wxRect area;
    } cases[] = {
        {0, 0, 1, {0, 0, 64, 48}},      // the whole document at zoom 1
        {0, 0, 4, {0, 0, 100, 90}},     // zoom 4, view larger than the document
        {10, 20, 1, {0, 0, 70, 40}},    // scrolled; the bottom and right edges show
        {3, 5, 3, {7, 2, 50, 61}},      // an area that starts inside a magnified pixel
        {60, 45, 32, {10, 10, 200, 150}}, // largest zoom near the corner
        {-2, -1, 2, {0, 0, 20, 20}},    // before the first row and column
        {-5, -3, 1, {2, 1, 80, 20}},    // the same at zoom 1, wider than the document
        {100, 100, 5, {0, 0, 10, 10}},  // entirely beyond the document
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "first " << c.firstColumn << "," << c.firstRow << " zoom " << c.zoom
                                        << " area " << c.area.x << "," << c.area.y << " " << c.area.width << "x"
                                        << c.area.height);
        const wxImage view = RenderViewArea(document, c.firstColumn, c.firstRow, c.zoom, c.area, background);
        EXPECT_TRUE(SamePixels(view, ExpectedView(document, c.firstColumn, c.firstRow, c.zoom, c.area, background)));
    }
}

TEST(ViewRenderer, AtZoomFourPixelOneOneIsTheBlockFromFourToSeven)
{
    wxImage document(8, 8, true);
    document.SetRGB(1, 1, 200, 100, 50);
    const wxImage view = RenderViewArea(document, 0, 0, 4, wxRect(0, 0, 32, 32), *wxWHITE);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const bool inBlock = x >= 4 && x <= 7 && y >= 4 && y <= 7;
            EXPECT_EQ(view.GetRed(x, y), inBlock ? 200 : 0) << x << "," << y;
        }
}

TEST(ViewRenderer, TransparentPixelsShowTheBackground)
{
    wxImage document(3, 1, false);
    document.SetRGB(wxRect(0, 0, 3, 1), 200, 100, 0);
    document.SetAlpha();
    document.SetAlpha(0, 0, 0);
    document.SetAlpha(1, 0, 255);
    document.SetAlpha(2, 0, 128);
    const wxImage view = RenderViewArea(document, 0, 0, 1, wxRect(0, 0, 3, 1), wxColour(0, 0, 255));
    EXPECT_EQ(view.GetRed(0, 0), 0);
    EXPECT_EQ(view.GetBlue(0, 0), 255);
    EXPECT_EQ(view.GetRed(1, 0), 200);
    EXPECT_EQ(view.GetBlue(1, 0), 0);
    EXPECT_NEAR(view.GetRed(2, 0), 100, 1);
    EXPECT_NEAR(view.GetBlue(2, 0), 127, 1);
}

TEST(ViewRenderer, EmptyAreaOrDocument)
{
    const wxImage document(16, 16, true);
    EXPECT_FALSE(RenderViewArea(document, 0, 0, 1, wxRect(0, 0, 0, 10), *wxWHITE).IsOk());
    const wxImage view = RenderViewArea(wxImage(), 0, 0, 1, wxRect(0, 0, 4, 4), *wxWHITE);
    ASSERT_TRUE(view.IsOk());
    EXPECT_EQ(view.GetRed(3, 3), 255);
}
