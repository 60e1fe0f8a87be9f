/*
 * Checks the region fill against a plain breadth-first search, and the colour replacement against
 * a pixel-by-pixel loop. A test picture, drawn in letters or made of random blobs, is filled on a
 * copy, while the fill reports its row runs to a callback. The pixels, the returned bounds and the
 * mask built from those runs must then all describe the region the search found. Seeds that must
 * paint nothing and the compact form of a full mask are tested separately.
 */
#include "raster/RegionFill.h"
#include "raster/ReplaceColour.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

namespace
{
// Differs from the colours the pictures are made of: Drawn always has blue 7 and BlobImage has
// three equal samples. A seed there is therefore never in the paint colour already, a case in
// which nothing is filled.
const unsigned char kPaint[3] = {10, 200, 30};

// A picture drawn in letters, one colour per letter.
wxImage Drawn(std::initializer_list<const char*> rows)
{
    // The first row sets the width for all of them, so the rows must be equally long and there
    // must be at least one.
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    wxImage image(width, static_cast<int>(rows.size()), true);
    int y = 0;
    for (const char* row : rows)
    {
        for (int x = 0; x < width; ++x)
        {
            // A dot becomes 0 and a letter its character code, so 'a' gives the colour 97, 97, 7.
            const auto shade = static_cast<unsigned char>(row[x] == '.' ? 0 : row[x]);
            image.SetRGB(x, y, shade, shade, 7);
        }
        ++y;
    }
    return image;
}

// The region as a breadth-first search finds it, one pixel at a time.
std::vector<bool> RegionBySearch(const wxImage& image, c_PixelPoint seed)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // One flag per pixel in row order, set when a pixel is queued and not when it is taken out, so
    // that no pixel enters the queue twice.
    std::vector<bool> in(std::size_t(width) * height, false);
    const auto colour = [&](int x, int y) {
        return std::make_tuple(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const auto target = colour(seed.x, seed.y);
    std::vector<c_PixelPoint> queue{seed};
    in[std::size_t(seed.y) * width + seed.x] = true;
    // Goes by index because the queue grows during the loop; the search ends when the index
    // catches up with the end.
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        // Copied, since push_back may move the queue's storage while the neighbours are still
        // being looked at.
        const c_PixelPoint p = queue[next];
        for (const c_PixelPoint n : {c_PixelPoint{p.x - 1, p.y}, c_PixelPoint{p.x + 1, p.y}, c_PixelPoint{p.x, p.y - 1},
                                     c_PixelPoint{p.x, p.y + 1}})
            if (n.x >= 0 && n.y >= 0 && n.x < width && n.y < height && !in[std::size_t(n.y) * width + n.x]
                && colour(n.x, n.y) == target)
            {
                in[std::size_t(n.y) * width + n.x] = true;
                queue.push_back(n);
            }
    }
    return in;
}

// Fills and checks the pixels, the bounds, the runs and their mask against
// the search, and that alpha stays.
void ExpectFillMatchesSearch(const wxImage& original, c_PixelPoint seed)
{
    SCOPED_TRACE(testing::Message() << original.GetWidth() << " x " << original.GetHeight() << " from " << seed.x
                                    << ", " << seed.y);
    const std::vector<bool> region = RegionBySearch(original, seed);
    wxImage filled = original.Copy();
    std::vector<c_RowRun> runs;
    // Works on a copy, as the original is needed below for the expected picture and holds the
    // colours the region was searched in.
    const c_PixelRect bounds = FillRegion(filled, seed, kPaint, [&](const c_RowRun& run) { runs.push_back(run); });

    const int width = original.GetWidth();
    wxImage expected = original.Copy();
    c_PixelRect expectedBounds;
    for (std::size_t i = 0; i < region.size(); ++i)
        if (region[i])
        {
            // Turns the row-order index back into a point: with a width of 17, index 40 is x = 6,
            // y = 2.
            const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
            expected.SetRGB(x, y, kPaint[0], kPaint[1], kPaint[2]);
            expectedBounds = expectedBounds.Union({x, y, 1, 1});
        }
    EXPECT_TRUE(SamePixels(filled, expected));
    EXPECT_EQ(bounds, expectedBounds);
    const c_PixelMask mask = MaskOfRuns(runs, width, original.GetHeight());
    // Mismatches are counted and reported once, since the widest picture has 6144 * 200 =
    // 1,228,800 pixels and a failure message for each would bury the result.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < region.size(); ++i)
        wrong += mask.Test(i) != region[i];
    EXPECT_EQ(wrong, 0u) << "pixels the mask of the runs gets wrong";
}

// Few colours in blobs, so that regions have holes, bays and spirals.
wxImage BlobImage(int width, int height, unsigned seed, int colours)
{
    std::mt19937 random(seed);
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Two times in three the left colour is kept, else two times in three the one above,
            // so away from the edges about one pixel in nine draws a new colour. In the first row
            // and column the missing neighbour is skipped.
            const bool keepLeft = x > 0 && random() % 3 != 0;
            const bool keepUp = y > 0 && random() % 3 != 0;
            const unsigned char shade = keepLeft ? image.GetRed(x - 1, y)
                : keepUp                          ? image.GetRed(x, y - 1)
                                                  : static_cast<unsigned char>(random() % colours * 50);
            image.SetRGB(x, y, shade, shade, shade);
        }
    image.SetAlpha();
    // Random alpha makes any change to it by the fill show up in the comparison. The generator
    // yields the same sequence for the same seed, so a failing picture can be made again.
    for (int i = 0; i < width * height; ++i)
        image.GetAlpha()[i] = static_cast<unsigned char>(random());
    return image;
}
}

TEST(RegionFill, FillsTheRegionJoinedThroughSidesOnly)
{
    // In the first case the seed is the middle pixel, which touches its like only at corners, so
    // it is filled alone. In the second the fill runs down from the seed, along the fourth row and
    // back up the other arm, seven pixels in all.
    const struct
    {
        const char* what;
        std::initializer_list<const char*> picture;
        c_PixelPoint seed;
    } cases[] = {
        {"corners do not join", {"a.a", ".a.", "a.a"}, {1, 1}},
        {"a bay reached back through the row it came from", {"aaaaa", "a.a.a", "a.a.a", "a...a", "aaaaa"}, {1, 1}},
        {"a spiral", {"........", ".aaaaaa.", ".a....a.", ".a.aa.a.", ".a..a.a.", ".aaaa.a.", "......a."}, {0, 0}},
        {"the seed at a corner", {"ab", "bb"}, {1, 1}},
        {"one pixel", {"b"}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectFillMatchesSearch(Drawn(c.picture), c.seed);
    }
}

// Rows longer than a block of sixteen, with edges at every offset within
// one, and widths whose rows cross the mask's pages.
TEST(RegionFill, FillsBlobsAsASearchDoes)
{
    const struct
    {
        int width, height;
        unsigned seed;
        int colours;
    } cases[] = {{17, 5, 1, 2}, {33, 40, 2, 3}, {300, 200, 3, 2}, {301, 77, 4, 4}, {6144, 200, 5, 2}};
    for (const auto& c : cases)
    {
        const wxImage image = BlobImage(c.width, c.height, c.seed, c.colours);
        ExpectFillMatchesSearch(image, {c.width / 2, c.height / 2});
        // The second seed is the top right corner, where the region has no neighbours above or to
        // the right and the search for its ends starts at the row's last pixel.
        ExpectFillMatchesSearch(image, {c.width - 1, 0});
    }
}

TEST(RegionFill, PaintsNothingForASeedOffTheMapOrInThePaintColour)
{
    wxImage image = Drawn({"ab", "ba"});
    image.SetRGB(0, 0, kPaint[0], kPaint[1], kPaint[2]);
    const wxImage original = image.Copy();
    int runs = 0;
    // The picture is 2 x 2: the first seed lies on the pixel just painted, the others one step
    // beyond the left, right and bottom edges. Each must give empty bounds, report no run and
    // leave the pixels alone.
    for (const c_PixelPoint seed : {c_PixelPoint{0, 0}, c_PixelPoint{-1, 0}, c_PixelPoint{2, 1}, c_PixelPoint{1, 2}})
        EXPECT_TRUE(FillRegion(image, seed, kPaint, [&](const c_RowRun&) { ++runs; }).IsEmpty());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(SamePixels(image, original));
}

// The mask of a fill of whole rows takes no runs: its pages are full.
TEST(RegionFill, MaskOfWholeRowsIsFullPages)
{
    // The image is black throughout, so the fill from any seed covers all of it.
    wxImage image(4096, 1024, true);
    std::vector<c_RowRun> runs;
    FillRegion(image, {5, 5}, kPaint, [&](const c_RowRun& run) { runs.push_back(run); });
    const c_PixelMask mask = MaskOfRuns(runs, 4096, 1024);
    for (std::size_t page = 0; page < mask.PageCount(); ++page)
        EXPECT_EQ(mask.PageState(page), c_PixelMask::c_PageState::Full);
    // At one bit per pixel the mask would take 4096 * 1024 / 8 = 524,288 bytes, so this limit only
    // holds if full pages store no bits.
    EXPECT_LT(mask.Bytes(), 1024u);
}

TEST(ReplaceColour, ReplacesEveryPixelOfTheColourAndKeepsAlpha)
{
    for (const bool withAlpha : {false, true})
    {
        const wxImage original = MakeRegionImage(333, 97, withAlpha);
        const unsigned char from[3] = {237, 201, 175};
        wxImage replaced = original.Copy();
        c_PixelMask mask;
        ReplaceColour(replaced, from, kPaint, {}, &mask);

        wxImage expected = original.Copy();
        std::size_t wrong = 0;
        for (int i = 0; i < 333 * 97; ++i)
        {
            unsigned char* pixel = expected.GetData() + i * 3;
            // Has to be noted before the paint goes in, because afterwards the pixel no longer has
            // the old colour and the mask could not be checked against it.
            const bool matches = std::memcmp(pixel, from, 3) == 0;
            if (matches)
                std::memcpy(pixel, kPaint, 3);
            wrong += mask.Test(std::size_t(i)) != matches;
        }
        EXPECT_TRUE(SamePixels(replaced, expected));
        EXPECT_EQ(wrong, 0u);
    }
}
