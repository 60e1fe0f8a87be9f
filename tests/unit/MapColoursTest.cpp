#include "raster/ColourRuns.h"
#include "raster/ColourTally.h"
#include "raster/MapColours.h"
#include "ImageTestImages.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace
{
using c_Run = std::tuple<std::uint32_t, std::size_t, std::size_t>;

// Pixels laid out as runs of the given lengths, neighbouring runs in
// different colours; also returns the runs themselves.
std::vector<unsigned char> PixelsOfRuns(const std::vector<std::size_t>& lengths, std::vector<c_Run>& runs)
{
    std::vector<unsigned char> pixels;
    std::size_t first = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i)
    {
        // Colours that differ in one channel only, so that no channel alone
        // tells two runs apart.
        const unsigned char rgb[3] = {static_cast<unsigned char>(i % 3 == 0 ? 7 : 8),
                                      static_cast<unsigned char>(i % 3 == 1 ? 7 : 8),
                                      static_cast<unsigned char>(i % 3 == 2 ? 7 : 8)};
        for (std::size_t p = 0; p < lengths[i]; ++p)
            pixels.insert(pixels.end(), rgb, rgb + 3);
        runs.emplace_back(PackedColour(rgb), first, lengths[i]);
        first += lengths[i];
    }
    // Bytes past the end that would join the last run if they were read.
    pixels.insert(pixels.end(), 60, 8);
    return pixels;
}

std::map<std::uint32_t, std::pair<std::uint64_t, std::uint64_t>> CountOneByOne(const wxImage& image)
{
    std::map<std::uint32_t, std::pair<std::uint64_t, std::uint64_t>> counts;
    const std::uint64_t pixels = std::uint64_t(image.GetWidth()) * image.GetHeight();
    for (std::uint64_t i = 0; i < pixels; ++i)
    {
        const std::uint32_t colour = PackedColour(image.GetData() + i * 3);
        auto found = counts.find(colour);
        if (found == counts.end())
            counts.emplace(colour, std::make_pair(1, i));
        else
            ++found->second.first;
    }
    return counts;
}
}

// Runs around the sixteen-pixel steps of the scan: just under, on and over
// them, at the start, in the middle and at the end.
TEST(ColourRuns, EveryRunIsReportedWholeWhateverItsLength)
{
    const std::vector<std::vector<std::size_t>> cases = {
        {1},         {16},          {17},          {18},       {1, 1, 1},      {15, 1},     {16, 1},
        {17, 1},     {1, 16},       {1, 17},       {33, 2, 48}, {100},         {64, 64, 64}, {2, 200, 3},
        {31, 1, 31}, {17, 17, 17}, {1, 47, 1, 47}, {300, 1}};
    for (const auto& lengths : cases)
    {
        std::vector<c_Run> expected;
        const std::vector<unsigned char> pixels = PixelsOfRuns(lengths, expected);
        std::size_t count = 0;
        for (std::size_t length : lengths)
            count += length;
        std::vector<c_Run> found;
        ForEachColourRun(pixels.data(), count, [&](std::uint32_t colour, std::size_t first, std::size_t length) {
            found.emplace_back(colour, first, length);
        });
        EXPECT_EQ(found, expected) << "runs " << testing::PrintToString(lengths);
    }
}

TEST(ColourRuns, RandomRunLengthsAreReportedExactly)
{
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial)
    {
        std::vector<std::size_t> lengths(1 + random() % 20);
        for (auto& length : lengths)
            length = 1 + random() % (random() % 2 ? 5 : 70);
        std::vector<c_Run> expected;
        const std::vector<unsigned char> pixels = PixelsOfRuns(lengths, expected);
        std::vector<c_Run> found;
        ForEachColourRun(pixels.data(), (pixels.size() - 60) / 3,
                         [&](std::uint32_t colour, std::size_t first, std::size_t length) {
                             found.emplace_back(colour, first, length);
                         });
        ASSERT_EQ(found, expected) << "runs " << testing::PrintToString(lengths);
    }
}

// Past eight colours the tally switches from searching to a table that
// grows; counts, order and first pixels must come through both.
TEST(ColourTally, CountsManyColoursInTheOrderFirstAdded)
{
    c_ColourTally tally;
    const int kColours = 5000;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < kColours; ++c)
            tally.Add(std::uint32_t(c) * 3371u & 0xFFFFFFu, c + 1, std::uint64_t(round) * kColours + c);
    ASSERT_EQ(tally.Counts().size(), std::size_t(kColours));
    for (int c = 0; c < kColours; ++c)
    {
        const c_ColourCount& count = tally.Counts()[c];
        EXPECT_EQ(count.colour, std::uint32_t(c) * 3371u & 0xFFFFFFu);
        EXPECT_EQ(count.count, std::uint64_t(3 * (c + 1)));
        EXPECT_EQ(count.firstPixel, std::uint64_t(c));
    }
    EXPECT_EQ(tally.MostCommon(), std::uint32_t(kColours - 1) * 3371u & 0xFFFFFFu);
}

TEST(ColourTally, MostCommonTakesTheFirstAddedOnATieAndMergeKeepsOrder)
{
    c_ColourTally early;
    early.Add(5, 2, 10);
    early.Add(6, 3, 11);
    early.Add(5, 1, 12);
    EXPECT_EQ(early.MostCommon(), 5u);

    c_ColourTally late;
    late.Add(7, 9, 20);
    late.Add(6, 1, 5);
    early.Merge(late);
    ASSERT_EQ(early.Counts().size(), 3u);
    EXPECT_EQ(early.Counts()[2].colour, 7u);
    EXPECT_EQ(early.Counts()[1].count, 4u);
    // The smaller first pixel wins whichever tally brought it.
    EXPECT_EQ(early.Counts()[1].firstPixel, 5u);
    EXPECT_EQ(early.TotalPixels(), 16u);
    EXPECT_EQ(c_ColourTally().MostCommon(), 0u);
}

// 2048 x 2048 is split between two threads; the speckled image has runs of
// every length and tens of thousands of colours.
TEST(MapColours, TallyMatchesAPixelByPixelCount)
{
    for (const wxImage& image : {MakeRegionImage(2048, 2048, true), MakeSpeckledImage(400, 300, 11),
                                 MakeSpeckledImage(37, 5, 12)})
    {
        const auto expected = CountOneByOne(image);
        const c_ColourTally tally = TallyMapColours(image);
        ASSERT_EQ(tally.Counts().size(), expected.size());
        std::uint64_t previousFirst = 0;
        for (const c_ColourCount& count : tally.Counts())
        {
            const auto& [pixels, firstPixel] = expected.at(count.colour);
            EXPECT_EQ(count.count, pixels);
            EXPECT_EQ(count.firstPixel, firstPixel);
            EXPECT_GE(count.firstPixel, previousFirst);
            previousFirst = count.firstPixel;
        }
    }
    EXPECT_TRUE(TallyMapColours(wxImage()).Counts().empty());
}
