#include "raster/ColourRuns.h"
#include "raster/FillBlackPixels.h"
#include "raster/MapOverview.h"
#include "ImageTestImages.h"
#include "support/BlockColours.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The most common colour of each block, found pixel by pixel; on a tie the
// colour met first in row order within the block.
wxImage OverviewOneByOne(const wxImage& map, int block)
{
    const int width = (map.GetWidth() + block - 1) / block;
    const int height = (map.GetHeight() + block - 1) / block;
    wxImage overview(width, height, false);
    for (int by = 0; by < height; ++by)
        for (int bx = 0; bx < width; ++bx)
        {
            const std::uint32_t best = MostCommonOfBlock(map, bx * block, by * block, block);
            overview.SetRGB(bx, by, RedOf(best), GreenOf(best), BlueOf(best));
        }
    return overview;
}

void Paint(wxImage& map, const c_PixelRect& rect, unsigned char r, unsigned char g, unsigned char b)
{
    const wxRect inside = wxRect(rect.x, rect.y, rect.width, rect.height).Intersect(wxRect(map.GetSize()));
    if (!inside.IsEmpty())
        map.SetRGB(inside, r, g, b);
}
}

// Sides that make blocks of 1, 3 (with a part block at the right and bottom)
// and 8 pixels; 2048 x 2048 is split between two threads; the speckled map
// has as many colours per block as pixels.
TEST(MapOverview, EachPixelHasTheMostCommonColourOfItsBlock)
{
    const struct
    {
        const char* name;
        wxImage map;
        int block;
    } cases[] = {
        {"small map, one pixel a block", MakeRegionImage(200, 120, false), 1},
        {"odd sides, part blocks at the edges", MakeRegionImage(700, 301, true), 3},
        {"speckled", MakeSpeckledImage(1000, 1000, 5), 4},
        {"two threads", MakeRegionImage(2048, 2048, false), 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c_MapOverview overview;
        overview.Build(c.map);
        EXPECT_EQ(overview.BlockSide(), c.block);
        EXPECT_LE(overview.Picture().GetWidth(), c_MapOverview::kLargestSide);
        EXPECT_TRUE(SamePixels(overview.Picture(), OverviewOneByOne(c.map, c.block)));
    }
}

// A 4 x 4 block of a 1024 map: the majority wins though it is met last, and
// a tie goes to the colour met first; no blend of them ever shows.
TEST(MapOverview, MajorityWinsAndTiesGoToTheColourMetFirst)
{
    wxImage map(1024, 1024, true);
    Paint(map, {0, 0, 4, 1}, 200, 0, 0);
    Paint(map, {0, 1, 4, 3}, 0, 0, 200);
    Paint(map, {4, 0, 4, 2}, 0, 200, 0);
    Paint(map, {4, 2, 4, 2}, 200, 200, 0);
    c_MapOverview overview;
    overview.Build(map);
    EXPECT_EQ(overview.Picture().GetBlue(0, 0), 200);
    EXPECT_EQ(overview.Picture().GetRed(0, 0), 0);
    EXPECT_EQ(overview.Picture().GetGreen(1, 0), 200);
    EXPECT_EQ(overview.Picture().GetRed(1, 0), 0);
}

// The overview pixels that differ between two pictures, as a box.
c_PixelRect ChangedBox(const wxImage& before, const wxImage& after)
{
    wxRect box;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            if (PackedColour(before.GetData() + (y * after.GetWidth() + x) * 3)
                != PackedColour(after.GetData() + (y * after.GetWidth() + x) * 3))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return {box.x, box.y, box.width, box.height};
}

// After painting, an update of the changed rectangle leaves the overview as
// a fresh build would, and names the overview pixels that changed colour.
// Blocks of 8: the 40 x 40 square covers 4 x 4 blocks whole and half of the
// blocks around them, whose old colour, met first, keeps them on the tie.
TEST(MapOverview, UpdateRecomputesTheTouchedBlocksAndNamesTheChangedOnes)
{
    wxImage map = MakeRegionImage(2048, 2048, false);
    c_MapOverview overview;
    overview.Build(map);
    const struct
    {
        const char* name;
        c_PixelRect painted;
        bool changes;
    } cases[] = {
        {"square", {100, 100, 40, 40}, true},
        {"one pixel", {0, 0, 1, 1}, false},
        {"right edge", {2040, 7, 30, 9}, true},
        {"the same square again", {100, 100, 40, 40}, false},
        {"off the map", {-20, 2000, 20, 100}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage before = overview.Picture().Copy();
        Paint(map, c.painted, 1, 2, 3);
        const c_PixelRect changed = overview.Update(map, c.painted);
        c_MapOverview fresh;
        fresh.Build(map);
        EXPECT_TRUE(SamePixels(overview.Picture(), fresh.Picture()));
        EXPECT_EQ(changed, ChangedBox(before, fresh.Picture()));
        EXPECT_EQ(changed.IsEmpty(), !c.changes);
    }
    EXPECT_TRUE(overview.Update(MakeRegionImage(100, 100, false), {0, 0, 10, 10}).IsEmpty());
}

// After a fill, an update from the filled pixels alone leaves the overview
// as a fresh build would and names the pixels that changed colour, whether
// the fill's mask holds whole pages, runs or single pixels, on sides where
// rows end inside a page and blocks cross the map's edge.
TEST(MapOverview, UpdateFromTheFilledPixelsMatchesAFreshBuild)
{
    wxImage speckled = MakeSpeckledImage(1100, 1100, 3);
    wxImage pages = MakeRegionImage(2048, 2048, false);
    Paint(pages, {0, 0, 2048, 1024}, 0, 0, 0);
    wxImage noBlack = MakeRegionImage(900, 700, false);
    Paint(noBlack, {0, 0, 900, 700}, 9, 9, 9);
    const struct
    {
        const char* name;
        wxImage map;
    } cases[] = {
        {"regions, odd sides", MakeRegionImage(700, 301, false)},
        {"whole pages black", pages},
        {"speckled", speckled},
        {"no black", noBlack},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxImage map = c.map.Copy();
        c_MapOverview overview;
        overview.Build(map);
        const wxImage before = overview.Picture().Copy();
        c_PixelMask filled;
        FillBlackPixels(map, 0, 200, 0, {}, &filled);
        const c_PixelRect changed = overview.Update(map, filled);
        c_MapOverview fresh;
        fresh.Build(map);
        EXPECT_TRUE(SamePixels(overview.Picture(), fresh.Picture()));
        EXPECT_EQ(changed, ChangedBox(before, fresh.Picture()));
    }
    c_PixelMask other;
    wxImage small = MakeRegionImage(100, 100, false);
    FillBlackPixels(small, 1, 1, 1, {}, &other);
    c_MapOverview overview;
    overview.Build(MakeRegionImage(200, 200, false));
    EXPECT_TRUE(overview.Update(MakeRegionImage(200, 200, false), other).IsEmpty());
}

// A strip as wide as a 16K map has its blocks, without its memory.
TEST(MapOverview, MapsPointsBetweenMapAndOverview)
{
    wxImage map(16384, 1000, true);
    c_MapOverview overview;
    overview.Build(map);
    ASSERT_EQ(overview.BlockSide(), 64);
    EXPECT_EQ(overview.Picture().GetSize(), wxSize(256, 16));
    EXPECT_EQ(overview.MapPixelAt({0, 0}), wxPoint(32, 32));
    EXPECT_EQ(overview.MapPixelAt({255, 10}), wxPoint(16352, 672));
    EXPECT_EQ(overview.MapPixelAt({-5, 400}), wxPoint(0, 999));
    EXPECT_EQ(overview.OverviewRectOf({64, 0, 1920, 1080}), (c_PixelRect{1, 0, 30, 16}));
    EXPECT_EQ(overview.OverviewRectOf({63, 63, 2, 2}), (c_PixelRect{0, 0, 2, 2}));
    EXPECT_EQ(overview.OverviewRectOf({16000, 900, 5000, 5000}), (c_PixelRect{250, 14, 6, 2}));
    EXPECT_TRUE(overview.OverviewRectOf({16384, 0, 10, 10}).IsEmpty());

    c_MapOverview empty;
    empty.Build(wxImage());
    EXPECT_FALSE(empty.Picture().IsOk());
    EXPECT_TRUE(empty.Update(map, {0, 0, 10, 10}).IsEmpty());
}
