/*
 * Checks SnapOffPalettePixels, which moves pixels that are neither a palette entry nor black to
 * one of those colours. One test draws a picture with blended rims, snaps it, compares each pixel
 * with the original, then plays the returned c_Recolouring backwards and forwards. The other runs
 * a table of 3 x 3 maps, each showing one rule by which the colour is picked. Both use the same
 * palette of three entries.
 */
#include "palette/NeighbourSnap.h"
#include "palette/PaletteMatch.h"
#include "raster/PackedColour.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
const std::uint32_t kSnapForest = PackColour(0, 64, 0);
// As near to Forest as to black.
const std::uint32_t kBlend = PackColour(100, 32, 100);
// Nearer to black than to Forest: 3 * 400 = 1200 in squared distance, against 400 + 1936 + 400 =
// 2736.
const std::uint32_t kGrey = PackColour(20, 20, 20);

c_Palette TestPalette()
{
    c_Palette palette;
    // Entries that a new palette starts with would be further colours to snap to, so only the
    // three below may remain.
    palette.entries.clear();
    palette.AddEntry("Forest", 0, 64, 0);
    palette.AddEntry("Desert", 255, 228, 119);
    palette.AddEntry("Snow", 255, 255, 255);
    return palette;
}

std::uint32_t At(const wxImage& image, int x, int y)
{
    return PackedColour(image.GetData() + 3 * (std::size_t(y) * image.GetWidth() + x));
}

// share is the weight of colour a in 256ths: 256 gives a, 0 gives b, and 128 of white over black
// gives 255 * 128 / 256 = 127, as the division drops the fraction.
void Blend(wxImage& image, int x, int y, std::uint32_t a, std::uint32_t b, int share)
{
    auto mix = [share](int p, int q) { return static_cast<unsigned char>((p * share + q * (256 - share)) / 256); };
    image.SetRGB(x, y, mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

// Filled discs of Desert and Snow on black, drawn with anti-aliasing: a rim
// of blends between each disc and the black around it, two pixels wide on
// the Desert disc.
wxImage AntiAliasedMap()
{
    wxImage image(60, 40, true);
    const std::uint32_t desert = PackColour(255, 228, 119), snow = PackColour(255, 255, 255);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            // Squared distances from the two centres, so no root is needed. Desert is solid to
            // radius 8 and blended to 10, its share falling from 220 at d1 = 64 to 45 at 99; Snow
            // is solid to 7 and blended to 8. With the centres 30 apart the rims do not meet.
            const int d1 = (x - 15) * (x - 15) + (y - 20) * (y - 20), d2 = (x - 45) * (x - 45) + (y - 20) * (y - 20);
            if (d1 < 64)
                image.SetRGB(x, y, 255, 228, 119);
            else if (d1 < 100)
                Blend(image, x, y, desert, 0, 40 + (100 - d1) * 5);
            else if (d2 < 49)
                image.SetRGB(x, y, 255, 255, 255);
            else if (d2 < 64)
                Blend(image, x, y, snow, 0, 128);
        }
    return image;
}

std::set<std::uint32_t> NeighbourColours(const wxImage& image, int x, int y)
{
    std::set<std::uint32_t> colours;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < image.GetWidth() && y + dy < image.GetHeight())
                colours.insert(At(image, x + dx, y + dy));
    return colours;
}
}

// The fault this mends: every dark rim pixel took the darkest entry
// (Forest), a green ring that was in no neighbour.
TEST(NeighbourSnap, AnAntiAliasedRimTakesTheColoursOfItsTwoSides)
{
    const wxImage original = AntiAliasedMap();
    wxImage map = original.Copy();
    const c_Recolouring snap = SnapOffPalettePixels(map, TestPalette());
    const c_PaletteMatch match(TestPalette());
    std::uint64_t changed = 0;
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x)
        {
            const std::uint32_t after = At(map, x, y);
            // Black is not an entry of the palette, yet it must not count as off it, or the
            // untouched background would fail here.
            ASSERT_FALSE(match.IsOffPalette(after)) << x << ", " << y;
            if (after == At(original, x, y))
                continue;
            ++changed;
            // The disc's colour or the black around it, never Forest.
            const std::set<std::uint32_t> sides = {0, x < 30 ? PackColour(255, 228, 119) : PackColour(255, 255, 255)};
            EXPECT_EQ(sides.count(after), 1u) << x << ", " << y;
            EXPECT_EQ(NeighbourColours(map, x, y).count(after), 1u);
        }
    // Shows that the picture had rims to mend; with none, the checks above would also hold for a
    // map left alone.
    EXPECT_GT(changed, 50u);
    EXPECT_EQ(snap.pixels, changed);
    const wxImage snapped = map.Copy();
    // false puts the old colours back and true the new ones, byte for byte over the whole picture.
    ApplyRecolouring(map, snap, false);
    EXPECT_EQ(std::memcmp(map.GetData(), original.GetData(), 60 * 40 * 3), 0);
    ApplyRecolouring(map, snap, true);
    EXPECT_EQ(std::memcmp(map.GetData(), snapped.GetData(), 60 * 40 * 3), 0);
}

TEST(NeighbourSnap, ShiftedColoursNeighboursTiesAndLonelyPixels)
{
    // Within 8 holds for each channel: 250, 236, 111 is 5, 8 and 8 away from Desert. For 128, 150,
    // 120 Desert would be nearest of all, at a squared distance of 22214, but it is no neighbour,
    // so white at 45379 wins over black at 53284.
    const struct
    {
        const char* name;
        // A 3 x 3 map: the middle pixel's colour and the others'.
        std::uint32_t middle;
        // Row by row with the middle left out, in the sequence of the order table below, so
        // around[4] is the pixel to the right of the middle.
        std::uint32_t around[8];
        std::uint32_t expected;
    } cases[] = {
        {"within 8 of one entry, whatever surrounds it", PackColour(250, 236, 111),
         {kSnapForest, kSnapForest, kSnapForest, kSnapForest,
          kSnapForest, kSnapForest, kSnapForest, kSnapForest},
         PackColour(255, 228, 119)},
        {"within 8 of black", PackColour(3, 8, 0), {PackColour(255, 255, 255), PackColour(255, 255, 255),
          PackColour(255, 255, 255), PackColour(255, 255, 255), PackColour(255, 255, 255),
          PackColour(255, 255, 255), PackColour(255, 255, 255), PackColour(255, 255, 255)}, 0},
        {"nearest neighbour colour", PackColour(128, 150, 120), {0, 0, 0, 0, PackColour(255, 255, 255), 0, 0, 0},
         PackColour(255, 255, 255)},
        {"a tie goes to the more common", kBlend,
         {kSnapForest, 0, kSnapForest, kBlend, kBlend, kBlend, kBlend, kBlend}, kSnapForest},
        {"then to the first entry", kBlend, {0, kBlend, kSnapForest, kBlend, kBlend, kBlend, kBlend, kBlend},
         kSnapForest},
        {"none settled: the nearest of the palette and black", kGrey,
         {kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey},
         0},
    };
    const int order[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto& c : cases)
    {
        wxImage map(3, 3, true);
        for (int i = 0; i < 8; ++i)
            map.SetRGB(order[i][0], order[i][1], RedOf(c.around[i]), GreenOf(c.around[i]), BlueOf(c.around[i]));
        map.SetRGB(1, 1, RedOf(c.middle), GreenOf(c.middle), BlueOf(c.middle));
        SnapOffPalettePixels(map, TestPalette());
        EXPECT_EQ(At(map, 1, 1), c.expected) << c.name;
    }
}
