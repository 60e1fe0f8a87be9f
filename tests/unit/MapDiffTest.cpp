/*
 * Checks the comparison of two map files against answers worked out in a slower, plainer way.
 * Pairs of maps are drawn in memory, written as PNGs into a temporary directory and read back
 * through DiffMapFiles or c_MapFilePair, while ExpectedDiff and ExpectedPicture compute the same
 * result straight from the pixel arrays. Other tests pin the wording of the report and its JSON,
 * the errors for files that cannot be compared, and the order in which the row reader hands on
 * rows. The random maps come from fixed seeds, so a failure repeats.
 */
#include "check/DiffImageWriter.h"
#include "check/DiffReport.h"
#include "check/MapDiffFiles.h"
#include "check/RowReadAhead.h"
#include "png/PngCodec.h"
#include "support/TempDir.h"
#include "unit/BlackPngFile.h"
#include "unit/MapDiffFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace
{
c_Palette PaletteOf(const std::vector<std::pair<const char*, std::uint32_t>>& entries)
{
    c_Palette palette;
    // Emptied first, so that the palette holds exactly the entries passed, whatever a new
    // c_Palette starts with.
    palette.entries.clear();
    for (const auto& [name, colour] : entries)
        palette.AddEntry(name, RedOf(colour), GreenOf(colour), BlueOf(colour));
    return palette;
}

// Three entries; the same with a black entry and a second name for Snow,
// which a comparison must not use; none at all.
const c_Palette kPlainPalette = PaletteOf({{"Forest", kForest}, {"Desert", kDesert}, {"Snow", kSnow}});
// Black must still read as Unpainted here, since the plain count tests for black before it looks
// at the entries, and kSnow must resolve to entry 1, so Glacier may not appear in a result.
const c_Palette kTrickyPalette =
    PaletteOf({{"Void", kPackedBlack}, {"Snow", kSnow}, {"Glacier", kSnow}, {"Forest", kForest}});
// With no entries black has rank 0 and other colours rank 1, which leaves Unpainted and Off
// palette as the only names.
const c_Palette kEmptyPalette = PaletteOf({});

void WriteMap(const c_TestMap& map, const std::string& path)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on to
    // read a missing or stale file.
    std::string error;
    ASSERT_TRUE(EncodePng(ImageOf(map), path, error)) << error;
}

std::string Name(const c_MapDiff& diff, BiomeIndex biome)
{
    return std::string(diff.NameOf(biome).utf8_str());
}

// Compares by position, not by lookup, so the order of the lists is checked too: changes by
// falling pixel count and then by (from, to) rank, areas by falling size and then by first pixel.
// The sizes are asserted before each loop, because a shorter expected list would otherwise be
// indexed past its end.
void ExpectSameAsPlainCount(const c_MapDiff& diff, const c_ExpectedDiff& expected, const c_Palette& palette)
{
    EXPECT_EQ(diff.changedPixels, expected.changed);
    ASSERT_EQ(diff.changes.size(), expected.changes.size());
    for (std::size_t i = 0; i < diff.changes.size(); ++i)
    {
        EXPECT_EQ(diff.changes[i].pixels, expected.changes[i].first) << "change " << i;
        EXPECT_EQ(Name(diff, diff.changes[i].pair.from), NameOfRank(palette, expected.changes[i].second.first));
        EXPECT_EQ(Name(diff, diff.changes[i].pair.to), NameOfRank(palette, expected.changes[i].second.second));
    }
    EXPECT_EQ(diff.areaCount, expected.areas.size());
    // At most 20 areas are listed, while areaCount covers them all: 35 areas give a count of 35
    // and a list of 20.
    ASSERT_EQ(diff.largestAreas.size(), std::min<std::size_t>(20, expected.areas.size()));
    for (std::size_t i = 0; i < diff.largestAreas.size(); ++i)
    {
        const c_ChangedArea& area = diff.largestAreas[i];
        const c_ExpectedArea& want = expected.areas[i];
        EXPECT_EQ(area.pixels, want.pixels) << "area " << i;
        EXPECT_EQ(area.firstPixel, want.firstPixel) << "area " << i;
        // Right and bottom are the last column and row inside the area, not one past it, so a lone
        // pixel has left equal to right.
        EXPECT_EQ(std::vector<std::uint32_t>({area.left, area.top, area.right, area.bottom}),
                  std::vector<std::uint32_t>({want.left, want.top, want.right, want.bottom}))
            << "area " << i;
        EXPECT_EQ(Name(diff, area.mainChange.from) + " -> " + Name(diff, area.mainChange.to),
                  want.from + " -> " + want.to)
            << "area " << i;
    }
}
}

TEST(MapDiff, MatchesAPlainCountOnRandomPairs)
{
    TempDir dir;
    // Maps one pixel wide or high test the edges of the area search, where neighbours are missing
    // on two sides. The last pair has neither noise nor strokes, so its maps are identical and
    // must give no changes and no areas.
    const struct
    {
        std::uint32_t width, height;
        unsigned noisePerThousand;
        int strokes;
        const c_Palette* palette;
    } cases[] = {
        {64, 48, 5, 6, &kPlainPalette},    {64, 48, 300, 0, &kPlainPalette},  {97, 61, 600, 3, &kTrickyPalette},
        {40, 40, 0, 40, &kTrickyPalette},  {1, 70, 200, 2, &kPlainPalette},   {70, 1, 200, 2, &kEmptyPalette},
        {120, 90, 50, 20, &kEmptyPalette}, {33, 200, 900, 0, &kTrickyPalette}, {50, 50, 0, 0, &kPlainPalette},
    };
    // One generator runs through all the cases, so adding or resizing a case also changes the maps
    // of those after it. The loop's seed is only a number for the trace.
    std::mt19937 random(28);
    for (const auto& test : cases)
        for (int seed = 0; seed < 4; ++seed)
        {
            SCOPED_TRACE(testing::Message() << test.width << " x " << test.height << ", noise " << test.noisePerThousand
                                            << ", strokes " << test.strokes << ", pair " << seed);
            const c_TestMap before = RandomBlocksMap(test.width, test.height, random);
            const c_TestMap after = ChangedVersion(before, test.noisePerThousand, test.strokes, random);
            WriteMap(before, dir.File("old.png"));
            WriteMap(after, dir.File("new.png"));
            c_MapDiff diff;
            std::string error;
            ASSERT_TRUE(DiffMapFiles(dir.File("old.png"), dir.File("new.png"), *test.palette, {}, diff, error))
                << error;
            EXPECT_EQ(diff.width, test.width);
            EXPECT_EQ(diff.height, test.height);
            ExpectSameAsPlainCount(diff, ExpectedDiff(before, after, *test.palette), *test.palette);
        }
}

TEST(MapDiff, ReportAndJsonSayTheSame)
{
    TempDir dir;
    // Pixel i lies at x = i % 6, y = i / 6, so 0, 1, 6 and 12 are (0,0), (1,0), (0,1) and (0,2):
    // the L down the left edge.
    c_TestMap before{6, 4, std::vector<std::uint32_t>(24, kForest)};
    c_TestMap after = before;
    // An L of Snow, two pixels of it on black, and one lone pixel off the palette.
    for (const int i : {0, 1, 6, 12})
        after.pixels[i] = kSnow;
    // Index 23 - 18 is 5, the top right corner, which goes from Forest to black. With pixel 23 at
    // the bottom right that makes 6 changed pixels of 24, or 25.00 %, in three areas that do not
    // touch.
    before.pixels[12] = before.pixels[6] = after.pixels[23 - 18] = kPackedBlack;
    after.pixels[23] = kOffPalette;
    WriteMap(before, dir.File("old.png"));
    WriteMap(after, dir.File("new.png"));
    c_MapDiff diff;
    std::string error;
    ASSERT_TRUE(DiffMapFiles(dir.File("old.png"), dir.File("new.png"), kPlainPalette, {}, diff, error)) << error;
    const c_DiffTitles titles{"old.png", "new.png"};
    // The expected text also fixes how ties are broken. Both changes to Snow have 2 pixels, and
    // Forest comes before Unpainted in rank; the same rule names the main change of area 1, which
    // holds two pixels of each. Areas 2 and 3 have one pixel each and follow their first pixels, 5
    // and 23. The space after each \x92 also ends the hex escape, which would otherwise take in a
    // following hex digit.
    EXPECT_EQ(std::string(MapDiffReport(diff, titles).utf8_str()),
              "Old : old.png\nX Size : 6 \t Y Size : 4\nNew : new.png\nX Size : 6 \t Y Size : 4\n"
              "Changed pixels : 6 (25.00 %)\n"
              "Changes (from \xE2\x86\x92 to) :\n"
              "  Forest \xE2\x86\x92 Snow : 2 pixels\n"
              "  Unpainted \xE2\x86\x92 Snow : 2 pixels\n"
              "  Forest \xE2\x86\x92 Unpainted : 1 pixel\n"
              "  Forest \xE2\x86\x92 Off palette : 1 pixel\n"
              "Changed areas : 3\n"
              "  Area 1 : 4 pixels, X 0 to 1, Y 0 to 2, mostly Forest \xE2\x86\x92 Snow\n"
              "  Area 2 : 1 pixel, X 5 to 5, Y 0 to 0, mostly Forest \xE2\x86\x92 Unpainted\n"
              "  Area 3 : 1 pixel, X 5 to 5, Y 3 to 3, mostly Forest \xE2\x86\x92 Off palette\n"
              "Result : CHANGED\n");
    const nlohmann::json json = nlohmann::json::parse(MapDiffJson(diff, titles));
    EXPECT_EQ(json["changedPixels"], 6);
    // The percentage is a string, so that it keeps the two decimals of the report; a number would
    // lose the trailing zeros.
    EXPECT_EQ(json["percent"], "25.00");
    EXPECT_EQ(json["equal"], false);
    EXPECT_EQ(json["changes"][1], nlohmann::json({{"from", "Unpainted"}, {"to", "Snow"}, {"pixels", 2}}));
    EXPECT_EQ(json["areas"][0], nlohmann::json({{"pixels", 4}, {"left", 0}, {"top", 0}, {"right", 1}, {"bottom", 2},
                                                {"from", "Forest"}, {"to", "Snow"}}));
    EXPECT_EQ(json["areaCount"], 3);
    EXPECT_EQ(json["smallerAreas"], 0);
    EXPECT_EQ(json["old"]["width"], 6);
    EXPECT_EQ(json["new"]["file"], "new.png");
}

// The picture of a change, worked out whole: each block's most common
// colour among its changed pixels (or all of them, dimmed), the first met
// in row order on a tie.
std::vector<unsigned char> ExpectedPicture(const c_TestMap& before, const c_TestMap& after, std::uint32_t scale)
{
    // Rounded up, so that a part block at the edge still gets a pixel: 61 columns at scale 7 give
    // (61 + 6) / 7 = 9, the last block being 5 pixels wide.
    const std::uint32_t columns = (after.width + scale - 1) / scale, rows = (after.height + scale - 1) / scale;
    std::vector<unsigned char> picture;
    for (std::uint32_t by = 0; by < rows; ++by)
        for (std::uint32_t bx = 0; bx < columns; ++bx)
        {
            std::vector<std::pair<std::uint32_t, int>> all, changed;
            // A list searched from the front keeps the colours in the order they were met, which
            // the tie rule needs; a map sorted by colour would lose it.
            const auto count = [](std::vector<std::pair<std::uint32_t, int>>& tally, std::uint32_t colour) {
                for (auto& entry : tally)
                    if (entry.first == colour)
                        return void(++entry.second);
                tally.push_back({colour, 1});
            };
            for (std::uint32_t y = by * scale; y < std::min(after.height, (by + 1) * scale); ++y)
                for (std::uint32_t x = bx * scale; x < std::min(after.width, (bx + 1) * scale); ++x)
                {
                    count(all, after.At(x, y));
                    if (after.At(x, y) != before.At(x, y))
                        count(changed, after.At(x, y));
                }
            // One changed pixel is enough to decide the block: the unchanged ones then have no
            // vote, however many they are.
            const auto& tally = changed.empty() ? all : changed;
            auto best = tally.begin();
            // The strict comparison keeps the earlier colour when two counts are equal.
            for (auto it = tally.begin(); it != tally.end(); ++it)
                if (it->second > best->second)
                    best = it;
            // Dimming squeezes a channel into the middle greys: 0 becomes 256 / 3 = 85 and 255
            // becomes 511 / 3 = 170.
            for (const unsigned char channel : {RedOf(best->first), GreenOf(best->first), BlueOf(best->first)})
                picture.push_back(changed.empty() ? static_cast<unsigned char>((channel + 256) / 3) : channel);
        }
    return picture;
}

TEST(MapDiff, PictureDimsWhatStayedAndShowsTheNewColours)
{
    TempDir dir;
    std::mt19937 random(5);
    const c_TestMap before = RandomBlocksMap(61, 45, random);
    const c_TestMap after = ChangedVersion(before, 30, 8, random);
    WriteMap(before, dir.File("old.png"));
    WriteMap(after, dir.File("new.png"));
    // Scale 1 keeps each pixel, 2, 3 and 7 leave part blocks at an edge, and 64 is larger than
    // both sides, so the whole map becomes one pixel.
    for (const std::uint32_t scale : {1u, 2u, 3u, 7u, 64u})
    {
        SCOPED_TRACE(scale);
        // The picture of the previous scale would otherwise still be there and fail the check that
        // nothing is in place before Commit.
        std::remove(dir.File("picture.png").c_str());
        c_MapFilePair maps;
        std::string error;
        ASSERT_TRUE(maps.Open(dir.File("old.png"), dir.File("new.png"), error)) << error;
        c_DiffImageWriter picture(dir.File("picture.png"), maps.Width(), maps.Height(), scale);
        c_MapDiff diff;
        ASSERT_TRUE(maps.Diff(kPlainPalette,
                              [&picture](std::uint32_t, const std::vector<std::uint32_t>& row,
                                         const std::vector<c_ChangeSpan>& spans) { return picture.AddRow(row, spans); },
                              diff, error))
            << error;
        EXPECT_FALSE(FileExists(dir.File("picture.png"))) << "in place before it is complete";
        ASSERT_TRUE(picture.Commit()) << picture.Error();
        wxImage written;
        ASSERT_TRUE(DecodePng(dir.File("picture.png"), written, error)) << error;
        ASSERT_EQ(written.GetWidth(), static_cast<int>((61 + scale - 1) / scale));
        ASSERT_EQ(written.GetHeight(), static_cast<int>((45 + scale - 1) / scale));
        const std::vector<unsigned char> expected = ExpectedPicture(before, after, scale);
        // Reads as many bytes from the written image as the expected picture has, so the two size
        // checks above must come first.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.GetData()));
    }
}

TEST(MapDiff, RefusesMapsItCannotCompare)
{
    TempDir dir;
    std::mt19937 random(3);
    const c_TestMap map = RandomBlocksMap(40, 30, random);
    WriteMap(map, dir.File("map.png"));
    WriteMap(RandomBlocksMap(30, 40, random), dir.File("turned.png"));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("huge.png"), 16386, 2));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("short.png"), 40, 30, 20));
    const std::string png = ReadWholeFile(dir.File("map.png"));
    WriteWholeFile(dir.File("cut.png"), png.substr(0, png.size() / 2));
    std::string flipped = png;
    // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte CRC of the chunk before it, so
    // 20 bytes from the end is still that chunk's data. The damage thus comes late, after nearly
    // the whole file has been read.
    flipped[png.size() - 20] ^= 0x10;
    WriteWholeFile(dir.File("flipped.png"), flipped);
    WriteWholeFile(dir.File("text.png"), "not a picture");
    const struct
    {
        const char* file;
        const char* error;
    } cases[] = {
        {"turned.png", "the maps differ in size: the old one is 40 x 30, the new one 30 x 40"},
        {"huge.png", "huge.png: 16386 x 2 is larger than the largest map, 16384 x 16384"},
        {"short.png", "short.png: "},
        {"cut.png", "cut.png: "},
        {"flipped.png", "flipped.png: "},
        {"text.png", "text.png: "},
        {"missing.png", "missing.png: "},
    };
    // Each file is tried on both sides, since the error must name the faulty file whichever role
    // it has.
    for (const auto& test : cases)
        for (const bool asOld : {false, true})
        {
            SCOPED_TRACE(std::string(test.file) + (asOld ? " as the old map" : " as the new map"));
            c_MapDiff diff;
            std::string error;
            const std::string other = dir.File(test.file);
            EXPECT_FALSE(asOld ? DiffMapFiles(other, dir.File("map.png"), kPlainPalette, {}, diff, error)
                               : DiffMapFiles(dir.File("map.png"), other, kPlainPalette, {}, diff, error));
            // Only the size mismatch depends on the roles, as it gives the old map's size first.
            // The other errors are searched for within the message, which may have more text
            // around them.
            if (std::string(test.file) == "turned.png" && asOld)
                EXPECT_EQ(error, "the maps differ in size: the old one is 30 x 40, the new one 40 x 30");
            else if (std::string(test.file) == "turned.png")
                EXPECT_EQ(error, test.error);
            else
                EXPECT_NE(error.find(test.error), std::string::npos) << error;
        }
}

TEST(RowReadAhead, HandsOnRowsInOrderUpToAFaultAndStopsWhenLeft)
{
    const std::uint32_t height = 200;
    // The rows are 0 to 199, yet Next is also called for 200, and that call must succeed only if
    // the source does. A fault at 200 therefore stops the count at 200, while one at 201 is not
    // reached and the loop ends at 201.
    for (const std::uint32_t faultAt : {0u, 1u, 31u, 32u, 33u, 150u, height, height + 1})
    {
        SCOPED_TRACE(faultAt);
        const MapRowSource source = [faultAt](std::uint32_t y, std::vector<std::uint32_t>& row) {
            row.assign(3, y * 7);
            return y != faultAt;
        };
        c_RowReadAhead ahead(height, source);
        std::vector<std::uint32_t> row;
        std::uint32_t y = 0;
        for (; y <= height && ahead.Next(y, row); ++y)
        {
            // The call for y == height only tells whether the source ended well, so its row is not
            // compared.
            if (y < height)
            {
                EXPECT_EQ(row, std::vector<std::uint32_t>(3, y * 7));
            }
        }
        EXPECT_EQ(y, std::min(faultAt, height + 1));
    }
    // Left after a few rows, with the helper blocked ahead of them.
    std::atomic<std::uint32_t> read{0};
    {
        c_RowReadAhead ahead(100000, [&read](std::uint32_t, std::vector<std::uint32_t>& row) {
            row.assign(1, ++read);
            return true;
        });
        std::vector<std::uint32_t> row;
        ASSERT_TRUE(ahead.Next(0, row));
        EXPECT_EQ(row[0], 1u);
    }
    // One row was taken, kRowsAhead may be waiting, and one more may have been read with no room
    // to store it. A reader that ran on unchecked could get as far as 100000.
    EXPECT_LE(read.load(), 1 + c_RowReadAhead::kRowsAhead + 1);
}
