/*
 * Draws small random maps at several zoom levels, applies the display options to the result and
 * compares it with values worked out separately in the tests. Rendered gives the bare view and
 * Shown the same view with the options on top, so a test can take the first as input for its own
 * sums and the second as the answer to check. Maps and pictures come from fixed seeds and
 * formulas, so a failure repeats on the next run. The last test checks the colour swap by itself,
 * without drawing.
 */
#include "raster/DisplayOptions.h"
#include "raster/PackedColour.h"
#include "raster/ReducedViews.h"
#include "raster/ViewRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>

namespace
{
const unsigned char kColours[][3] = {{0, 64, 0}, {255, 228, 119}, {0, 0, 0}, {186, 0, 255}};

// Random rectangles of four colours, black among them.
wxImage BlockMap(int side, unsigned seed)
{
    // A new wxImage is cleared to black, so what no rectangle covers stays black.
    wxImage map(side, side);
    std::mt19937 random(seed);
    for (int i = 0; i < 60; ++i)
    {
        const int x = int(random() % side), y = int(random() % side);
        // Sides run from 1 to 40 pixels, cut short at the map's right and lower edges.
        const wxRect block(x, y, std::min(side - x, 1 + int(random() % 40)), std::min(side - y, 1 + int(random() % 40)));
        const unsigned char* colour = kColours[random() % 4];
        map.SetRGB(block, colour[0], colour[1], colour[2]);
    }
    return map;
}

// A picture of stripes of odd widths, each pixel telling where it is.
wxImage Picture(int width, int height)
{
    // At the 37 by 23 used below the largest values are 36 * 7 = 252 and 22 * 5 = 110. Both fit in
    // a byte, so no two pixels are alike; a wider picture would wrap round and repeat.
    wxImage picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), 90);
    return picture;
}

// A zoom level: a cell covers blockSide map pixels each way and is drawn magnification view pixels
// wide. In the levels below at least one of the two is 1.
struct c_Level
{
    int magnification;
    int blockSide;
};

// A blockSide above 1 takes the reduced path, which ignores magnification. The c_ReducedViews is
// new on each call, so no drawing can lean on what an earlier one left in it.
wxImage Rendered(const wxImage& map, const c_Level& level, const c_ViewCells& cells, const wxRect& area)
{
    c_ReducedViews reduced;
    return level.blockSide > 1
               ? reduced.Render(map, level.blockSide, cells.firstCellX, cells.firstCellY, area, *wxBLACK)
               : RenderViewArea(map, cells.firstCellX, cells.firstCellY, level.magnification, area, *wxBLACK);
}

// The options work on the finished view but are also given the map, and need the same area and
// cells the view was rendered with.
wxImage Shown(const wxImage& map, const c_Level& level, const c_ViewCells& cells, const wxRect& area,
              const c_DisplayOptions& options)
{
    wxImage view = Rendered(map, level, cells, area);
    ApplyDisplayOptions(view, area, cells, map, options);
    return view;
}

c_DisplayOptions EveryOption(const wxImage& map)
{
    c_DisplayOptions options;
    options.biomes.safeColours = SafeColoursFor({PackColour(0, 64, 0), PackColour(255, 228, 119)});
    // Named by its colour in the map, not by the safe colour it is swapped for.
    options.biomes.highlighted = PackColour(0, 64, 0);
    options.biomes.borders = true;
    options.reference.picture = Picture(37, 23);
    options.reference.placement = c_ReferencePlacement::Fitting(map.GetWidth(), map.GetHeight());
    // Moves the picture so that its left edge falls inside the map and its top edge above it, and
    // stretches it by a different factor each way. Mixed-up axes or a lost offset then show.
    options.reference.placement.x = 13;
    options.reference.placement.y = -9;
    options.reference.placement.width = 101;
    options.reference.placement.height = 77;
    options.reference.placement.opacity = 40;
    return options;
}

// Plain size, four enlargements and two reductions. 2 lies below the magnification of 4 from which
// borders are drawn.
const c_Level kLevels[] = {{1, 1}, {2, 1}, {4, 1}, {8, 1}, {32, 1}, {1, 2}, {1, 8}};
}

// A repaint draws only the damaged part of the view: each part, drawn
// alone, shows what the whole view drawn at once shows there.
TEST(DisplayOptions, APartOfTheViewShowsWhatTheWholeViewShowsThere)
{
    const wxImage map = BlockMap(256, 3);
    const c_DisplayOptions options = EveryOption(map);
    const wxRect whole(0, 0, 97, 61);
    // Single pixels at both corners, and parts that begin and end in the middle of a cell: at
    // magnification 4, x = 5 is the second pixel of its cell.
    const wxRect parts[] = {{0, 0, 1, 1}, {5, 3, 17, 9}, {33, 20, 40, 41}, {96, 60, 1, 1}, {1, 7, 95, 3}};
    for (const c_Level& level : kLevels)
    {
        const c_ViewCells cells{level.magnification, level.blockSide, 3, 5};
        const wxImage all = Shown(map, level, cells, whole, options);
        for (const wxRect& part : parts)
        {
            const wxImage alone = Shown(map, level, cells, part, options);
            const wxImage expected = all.GetSubImage(part);
            // wxImage keeps its rows without padding, so one comparison covers the whole part.
            EXPECT_EQ(std::memcmp(alone.GetData(), expected.GetData(), std::size_t(part.width) * part.height * 3), 0)
                << "magnification " << level.magnification << ", blocks " << level.blockSide << ", part at "
                << part.x << "," << part.y;
        }
    }
}

// Worked out pixel by pixel the other way round: from each view pixel's
// middle on the map to the picture's pixel there, and the blend.
TEST(DisplayOptions, EachViewPixelBlendsThePicturePixelUnderItsMiddle)
{
    const wxImage map = BlockMap(256, 5);
    c_DisplayOptions options;
    // Only the picture is taken over; the biome options stay at their defaults, so the blend is
    // the one difference between plain and shown.
    options.reference = EveryOption(map).reference;
    const wxRect area(0, 0, 80, 50);
    for (const c_Level& level : kLevels)
        for (const bool above : {true, false})
        {
            options.reference.placement.above = above;
            // An opacity of 40 percent is 102 of 256. Below the map, the picture gets the
            // remaining 154.
            const int pictureWeight = above ? 102 : 154;
            const c_ViewCells cells{level.magnification, level.blockSide, 2, 1};
            const wxImage plain = Rendered(map, level, cells, area);
            const wxImage shown = Shown(map, level, cells, area, options);
            const c_ReferencePlacement& at = options.reference.placement;
            const wxImage& picture = options.reference.picture;
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                {
                    // Half a pixel is added to reach the middle. For x = 0 at magnification 4 this
                    // gives 2.125; with blocks of 8 it gives (2 + 0.5) * 8 = 20.
                    const double mapX = (2 + (x + 0.5) / level.magnification) * level.blockSide;
                    const double mapY = (1 + (y + 0.5) / level.magnification) * level.blockSide;
                    // Floor, not a plain cast: map position 12.5 lies just left of the picture and
                    // gives about -0.18, which a cast would turn into column 0 and count as
                    // covered.
                    const int px = int(std::floor((mapX - at.x) * picture.GetWidth() / at.width));
                    const int py = int(std::floor((mapY - at.y) * picture.GetHeight() / at.height));
                    const bool covered = px >= 0 && py >= 0 && px < picture.GetWidth() && py < picture.GetHeight();
                    for (int c = 0; c < 3; ++c)
                    {
                        const int under = plain.GetData()[(y * area.width + x) * 3 + c];
                        const int over = covered ? picture.GetData()[(py * picture.GetWidth() + px) * 3 + c] : 0;
                        // Adding 128 rounds to the nearest value: 90 over 0 at weight 102 is 9180,
                        // which gives 36 and would give 35 without it.
                        const int expected = covered ? (under * (256 - pictureWeight) + over * pictureWeight + 128) >> 8 : under;
                        ASSERT_EQ(shown.GetData()[(y * area.width + x) * 3 + c], expected)
                            << x << "," << y << " magnification " << level.magnification << ", blocks "
                            << level.blockSide << (above ? " above" : " below");
                    }
                }
        }
}

// Each option alone and all together: a border pixel is black or white,
// the highlighted biome keeps its (swapped) colour, every other is dimmed.
TEST(DisplayOptions, BordersHighlightAndSafeColoursAloneAndTogether)
{
    const wxImage map = BlockMap(128, 9);
    const c_DisplayOptions all = EveryOption(map);
    const c_ColourSwap swap = all.biomes.safeColours;
    const std::uint32_t forest = PackColour(0, 64, 0);
    // One bit for each option, so 1 to 7 covers every mix except none at all.
    for (int mask = 1; mask < 8; ++mask)
    {
        c_DisplayOptions options;
        if (mask & 1)
            options.biomes.safeColours = swap;
        if (mask & 2)
            options.biomes.highlighted = forest;
        options.biomes.borders = (mask & 4) != 0;
        for (const int magnification : {1, 2, 4, 8})
        {
            const c_ViewCells cells{magnification, 1, 1, 2};
            const wxRect area(0, 0, 90, 70);
            const wxImage shown = Shown(map, {magnification, 1}, cells, area, options);
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                {
                    const int cx = cells.CellX(x), cy = cells.CellY(y);
                    // Read without a bounds check: even at magnification 1 the area reaches only
                    // cell 90 across and 71 down, inside the map's 128.
                    const unsigned char* m = map.GetData() + (cy * map.GetWidth() + cx) * 3;
                    const std::uint32_t colour = PackedColour(m);
                    const auto neighbour = [&](int nx, int ny) { return PackedColour(map.GetData() + (ny * map.GetWidth() + nx) * 3); };
                    // A border lies on the first pixel column or row of a cell whose left or upper
                    // neighbour has another colour. At magnification 4, x = 4 opens cell 2 and is
                    // compared with cell 1. The tests for cx and cy above 0 must come first, as
                    // the map's edge has no neighbour to read.
                    const bool border = options.biomes.borders && magnification >= 4
                        && ((x % magnification == 0 && cx > 0 && neighbour(cx - 1, cy) != colour)
                            || (y % magnification == 0 && cy > 0 && neighbour(cx, cy - 1) != colour));
                    // The swap comes before the dimming, while the highlight is decided by the
                    // map's own colour.
                    std::uint32_t expected = options.biomes.safeColours.Shown(colour);
                    if (options.biomes.highlighted && colour != forest)
                        expected = PackColour(Dimmed(RedOf(expected)), Dimmed(GreenOf(expected)), Dimmed(BlueOf(expected)));
                    const std::uint32_t got = PackedColour(shown.GetData() + (y * area.width + x) * 3);
                    if (border)
                        ASSERT_TRUE(got == PackColour(0, 0, 0) || got == PackColour(255, 255, 255)) << x << "," << y;
                    else
                        ASSERT_EQ(got, expected) << x << "," << y << " options " << mask << " at " << magnification;
                }
        }
    }
}

// Okabe-Ito first, black kept, a colour named twice swapped once, and the
// colours of no entry left alone.
TEST(SafeColours, EachEntryGetsASafeColourAndBlackStaysBlack)
{
    const std::vector<std::uint32_t> palette = {PackColour(0, 64, 0), 0, PackColour(255, 228, 119),
                                                PackColour(0, 64, 0), PackColour(255, 255, 255)};
    // Black and the repeated first colour use up no safe colour, so white, the fifth entry, gets
    // the third one.
    const c_ColourSwap swap = SafeColoursFor(palette);
    EXPECT_EQ(swap.Shown(PackColour(0, 64, 0)), PackColour(230, 159, 0));
    EXPECT_EQ(swap.Shown(0), 0u);
    EXPECT_EQ(swap.Shown(PackColour(255, 228, 119)), PackColour(86, 180, 233));
    EXPECT_EQ(swap.Shown(PackColour(255, 255, 255)), PackColour(0, 158, 115));
    EXPECT_EQ(swap.Shown(PackColour(1, 2, 3)), PackColour(1, 2, 3));
    // Many entries: every one swapped, and the first 17 to distinct colours.
    std::vector<std::uint32_t> many;
    // The low byte goes into red and the rest into green, so 300 becomes (44, 1, 7). All 300
    // colours differ, and the blue of 7 keeps each of them from being black.
    for (unsigned i = 1; i <= 300; ++i)
        many.push_back(PackColour(static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8), 7));
    const c_ColourSwap manySwap = SafeColoursFor(many);
    std::set<std::uint32_t> firstShown;
    for (std::size_t i = 0; i < many.size(); ++i)
    {
        EXPECT_NE(manySwap.Shown(many[i]), many[i]) << i;
        if (i < 17)
            firstShown.insert(manySwap.Shown(many[i]));
    }
    // A set holds equal values once, so 17 members mean no repeat.
    EXPECT_EQ(firstShown.size(), 17u);
}
