#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"
#include "raster/SmoothBorders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kSmoothForest = 0x226622;
constexpr std::uint32_t kSmoothDesert = 0x77E4FF;
constexpr std::uint32_t kSmoothSnow = 0xFAFAFF;
// Black and the three above first; the rest make maps of more colours than
// are counted in machine words.
const std::uint32_t kSmoothColours[] = {kPackedBlack, kSmoothForest, kSmoothDesert, kSmoothSnow,
                                        0x101010,     0x202020,      0x303030,      0x404040,
                                        0x505050,     0x606060,      0x707070,      0x808080};

// A map as rows of packed colours.
struct c_PlainMap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const c_PlainMap& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

c_PlainMap PlainOf(const wxImage& image)
{
    c_PlainMap map{image.GetWidth(), image.GetHeight(), {}};
    const unsigned char* pixel = image.GetData();
    for (int i = 0; i < map.width * map.height; ++i, pixel += kRgbChannels)
        map.pixels.push_back(PackedColour(pixel));
    return map;
}

wxImage ImageOf(const c_PlainMap& map)
{
    wxImage image(map.width, map.height, false);
    unsigned char* pixel = image.GetData();
    for (const std::uint32_t colour : map.pixels)
    {
        *pixel++ = RedOf(colour);
        *pixel++ = GreenOf(colour);
        *pixel++ = BlueOf(colour);
    }
    return image;
}

// The mode filter as plainly as it can be written: each pass reads a copy
// of the map as the pass before left it and counts every neighbourhood
// pixel by pixel.
c_PlainMap PlainModeFilter(c_PlainMap map, int radius, int passes, bool smoothUnpainted,
                           const std::vector<std::uint32_t>& paintable)
{
    const auto mayChange = [&](std::uint32_t colour) {
        const bool allowed =
            paintable.empty() || std::find(paintable.begin(), paintable.end(), colour) != paintable.end();
        return allowed && (smoothUnpainted || colour != kPackedBlack);
    };
    for (int pass = 0; pass < passes; ++pass)
    {
        const c_PlainMap before = map;
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
            {
                std::map<std::uint32_t, int> counts;
                int size = 0;
                for (int v = std::max(y - radius, 0); v <= std::min(y + radius, map.height - 1); ++v)
                    for (int u = std::max(x - radius, 0); u <= std::min(x + radius, map.width - 1); ++u, ++size)
                        ++counts[before.At(u, v)];
                for (const auto& [colour, count] : counts)
                    if (2 * count > size && mayChange(before.At(x, y)))
                        map.pixels[std::size_t(y) * map.width + x] = colour;
            }
    }
    return map;
}

// A map of few colours: rectangles of each laid over one another, then
// specks, so that it has wide regions, ragged borders and lone pixels.
c_PlainMap RandomSmoothingMap(int width, int height, int colours, std::mt19937& random)
{
    std::uniform_int_distribution<int> colour(0, colours - 1);
    const std::uint32_t ground = kSmoothColours[colour(random)];
    c_PlainMap map{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, ground)};
    for (int block = 0; block < 12; ++block)
    {
        const int x0 = std::uniform_int_distribution<int>(0, width - 1)(random);
        const int y0 = std::uniform_int_distribution<int>(0, height - 1)(random);
        const int x1 = std::uniform_int_distribution<int>(x0, width - 1)(random);
        const int y1 = std::uniform_int_distribution<int>(y0, height - 1)(random);
        const std::uint32_t fill = kSmoothColours[colour(random)];
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                map.pixels[std::size_t(y) * width + x] = fill;
    }
    std::bernoulli_distribution speck(0.15);
    for (std::uint32_t& pixel : map.pixels)
        if (speck(random))
            pixel = kSmoothColours[colour(random)];
    return map;
}

// Checks what the filter left and recorded against the plain filter, and
// that the record takes the map back and forth.
void ExpectSmoothedAsPlainFilter(const c_PlainMap& original, const c_SmoothingOptions& options,
                                 const std::vector<std::uint32_t>& paintable, int bands)
{
    wxImage image = ImageOf(original);
    const c_Recolouring recolouring =
        SmoothBordersInBands(image, options, c_PaintableColours(paintable), bands);
    const c_PlainMap expected =
        PlainModeFilter(original, options.radius, options.passes, options.smoothUnpainted, paintable);
    ASSERT_TRUE(PlainOf(image) == expected);
    std::uint64_t changed = 0;
    int left = original.width, top = original.height, right = -1, bottom = -1;
    for (int y = 0; y < original.height; ++y)
        for (int x = 0; x < original.width; ++x)
            if (original.At(x, y) != expected.At(x, y))
            {
                ++changed;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(recolouring.pixels, changed);
    EXPECT_TRUE(recolouring.recorded);
    if (changed != 0)
    {
        EXPECT_EQ(recolouring.bounds, (c_PixelRect{left, top, right - left + 1, bottom - top + 1}));
    }
    ApplyRecolouring(image, recolouring, false);
    EXPECT_TRUE(PlainOf(image) == original);
    ApplyRecolouring(image, recolouring, true);
    EXPECT_TRUE(PlainOf(image) == expected);
}

// A map drawn in letters: A, B and C are colours, '.' is black.
c_PlainMap LetterMap(std::initializer_list<const char*> rows)
{
    c_PlainMap map{static_cast<int>(std::strlen(*rows.begin())), static_cast<int>(rows.size()), {}};
    for (const char* row : rows)
        for (const char* letter = row; *letter != 0; ++letter)
            map.pixels.push_back(*letter == '.' ? kPackedBlack : kSmoothColours[*letter - 'A' + 1]);
    return map;
}
}

// Many small maps of two to twelve colours, their edges and corners among
// them, against the plain filter: every radius, one to four passes (ten on
// the smallest), black pixels smoothed or not, colours protected or not,
// in one band or several.
TEST(SmoothBorders, GivesWhatAPlainModeFilterGives)
{
    std::mt19937 random(2024);
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {13, 7}, {31, 40}, {64, 64}};
    const int colourCounts[] = {2, 3, 4, 12};
    const std::vector<std::uint32_t> paintables[] = {
        {}, {kSmoothForest}, {kSmoothDesert, kPackedBlack}, {kSmoothForest, kSmoothSnow, 0x808080}};
    for (const auto& [width, height] : sizes)
        for (int radius = kSmallestSmoothingRadius; radius <= kLargestSmoothingRadius; ++radius)
            for (int trial = 0; trial < 3; ++trial)
            {
                const bool small = width * height < 100;
                const c_SmoothingOptions options{radius, small && pick(3) == 0 ? 10 : 1 + pick(4), pick(2) == 0};
                const std::vector<std::uint32_t>& paintable = paintables[pick(4)];
                const int bands = 1 + pick(4);
                const int colours = colourCounts[pick(4)];
                SCOPED_TRACE(testing::Message() << width << " x " << height << ", " << colours << " colours, radius "
                                                << radius << ", " << options.passes << " passes, unpainted "
                                                << options.smoothUnpainted << ", paintable " << paintable.size()
                                                << ", " << bands << " bands");
                ExpectSmoothedAsPlainFilter(RandomSmoothingMap(width, height, colours, random), options, paintable,
                                            bands);
            }
}

// A map of few colours with a stripe of many across it: below the stripe
// the rows of few colours are counted in machine words again.
TEST(SmoothBorders, GivesWhatAPlainModeFilterGivesAcrossAStripeOfManyColours)
{
    std::mt19937 random(31);
    for (int radius : {1, 2, 5})
        for (int passes : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", " << passes << " passes");
            c_PlainMap map = RandomSmoothingMap(50, 60, 3, random);
            const c_PlainMap stripe = RandomSmoothingMap(50, 8, 12, random);
            std::copy(stripe.pixels.begin(), stripe.pixels.end(), map.pixels.begin() + 25 * 50);
            ExpectSmoothedAsPlainFilter(map, {radius, passes, true}, {}, 1 + passes % 2);
        }
}

// More than half wins; exactly half does not, wherever the map's edges cut
// the neighbourhood. Each pass reads the pass before, not its own writes.
TEST(SmoothBorders, OnlyAColourHoldingMoreThanHalfWins)
{
    struct c_Case
    {
        const char* what;
        c_PlainMap map;
        c_SmoothingOptions options;
        std::vector<std::uint32_t> paintable;
        c_PlainMap expected;
    } const cases[] = {
        {"two of four is half", LetterMap({"AB", "BA"}), {1, 1, false}, {}, LetterMap({"AB", "BA"})},
        {"three of four", LetterMap({"AB", "BB"}), {1, 1, false}, {}, LetterMap({"BB", "BB"})},
        {"edges cut to two", LetterMap({"ABA"}), {1, 1, false}, {}, LetterMap({"AAA"})},
        {"three of six at a corner", LetterMap({"ABA", "BAB", "ABA"}), {1, 1, false}, {},
         LetterMap({"ABA", "BAB", "ABA"})},
        {"five of nine inside", LetterMap({"ABA", "BAB", "ABA"}), {2, 1, false}, {}, LetterMap({"AAA", "AAA", "AAA"})},
        {"three colours, none over half", LetterMap({"ABC"}), {1, 1, false}, {}, LetterMap({"ABC"})},
        {"reads the pass before", LetterMap({"ABABA"}), {1, 1, false}, {}, LetterMap({"AABAA"})},
        {"second pass", LetterMap({"ABABA"}), {1, 2, false}, {}, LetterMap({"AAAAA"})},
        {"black keeps", LetterMap({"A.A"}), {1, 1, false}, {}, LetterMap({"A.A"})},
        {"black smoothed too", LetterMap({"A.A"}), {1, 1, true}, {}, LetterMap({"AAA"})},
        {"black votes", LetterMap({"..", ".A"}), {1, 1, false}, {}, LetterMap({"..", ".."})},
        {"protected keeps", LetterMap({"AB", "BB"}), {1, 1, false}, {kSmoothDesert}, LetterMap({"AB", "BB"})},
        {"paintable changes", LetterMap({"BA", "AA"}), {1, 1, false}, {kSmoothDesert}, LetterMap({"AA", "AA"})},
    };
    for (const c_Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxImage image = ImageOf(c.map);
        SmoothBordersInBands(image, c.options, c_PaintableColours(c.paintable), 1);
        EXPECT_TRUE(PlainOf(image) == c.expected);
        EXPECT_TRUE(PlainModeFilter(c.map, c.options.radius, c.options.passes, c.options.smoothUnpainted, c.paintable)
                    == c.expected);
    }
}

// A radius or a number of passes out of range is taken as the nearest in
// range.
TEST(SmoothBorders, OptionsOutOfRangeAreTakenAsTheNearest)
{
    std::mt19937 random(7);
    const c_PlainMap map = RandomSmoothingMap(40, 40, 3, random);
    const std::pair<c_SmoothingOptions, c_SmoothingOptions> cases[] = {
        {{0, 1, false}, {1, 1, false}}, {{-5, 0, true}, {1, 1, true}}, {{99, 2, false}, {8, 2, false}},
        {{2, 50, false}, {2, 10, false}}};
    for (const auto& [asked, taken] : cases)
    {
        SCOPED_TRACE(testing::Message() << "radius " << asked.radius << ", passes " << asked.passes);
        wxImage image = ImageOf(map);
        SmoothBorders(image, asked, {});
        EXPECT_TRUE(PlainOf(image) == PlainModeFilter(map, taken.radius, taken.passes, taken.smoothUnpainted, {}));
    }
}

// A map big enough for two threads gives what one band gives, record and
// all.
TEST(SmoothBorders, TwoThreadsGiveWhatOneBandGives)
{
    std::mt19937 random(11);
    const c_PlainMap map = RandomSmoothingMap(2048, 2048, 4, random);
    const c_SmoothingOptions options{3, 2, true};
    wxImage alone = ImageOf(map);
    wxImage shared = alone.Copy();
    const c_Recolouring inOneBand = SmoothBordersInBands(alone, options, {}, 1);
    const c_Recolouring onTwoThreads = SmoothBorders(shared, options, {});
    EXPECT_EQ(std::memcmp(alone.GetData(), shared.GetData(), std::size_t(2048) * 2048 * kRgbChannels), 0);
    EXPECT_EQ(onTwoThreads.pixels, inOneBand.pixels);
    EXPECT_EQ(onTwoThreads.bounds, inOneBand.bounds);
    std::vector<c_RecolouredRun> runs[2];
    for (int i = 0; i < 2; ++i)
        for (const auto& piece : (i == 0 ? inOneBand : onTwoThreads).pieces)
            runs[i].insert(runs[i].end(), piece.begin(), piece.end());
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i)
    {
        EXPECT_EQ(runs[0][i].firstPixel, runs[1][i].firstPixel);
        EXPECT_EQ(runs[0][i].length, runs[1][i].length);
    }
}

// When the allowance refuses the record, the map is smoothed all the same
// and the record is dropped; progress comes in rising percentages to 100.
TEST(SmoothBorders, SmoothsWithoutARecordAndReportsProgress)
{
    std::mt19937 random(5);
    const c_PlainMap map = RandomSmoothingMap(300, 200, 4, random);
    wxImage image = ImageOf(map);
    std::vector<int> percents;
    const c_Recolouring recolouring =
        SmoothBordersInBands(image, {2, 1, false}, {}, 1, [](std::size_t) { return false; },
                             [&percents](int percent) { percents.push_back(percent); });
    EXPECT_TRUE(PlainOf(image) == PlainModeFilter(map, 2, 1, false, {}));
    EXPECT_FALSE(recolouring.recorded);
    EXPECT_TRUE(recolouring.pieces.empty());
    EXPECT_GT(recolouring.pixels, 0u);
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end());
    EXPECT_EQ(percents.back(), 100);
}
