// zone_painter --diff run as a merge request's pipeline runs it.
#include "cli/ProgramRun.h"
#include "png/PngCodec.h"
#include "unit/MapDiffFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Must return void, since ASSERT_TRUE leaves a function with a plain return. A failed write
// therefore ends only this helper: the test is marked as failed but goes on to its next line.
void WriteTestMap(const c_TestMap& map, const std::string& path)
{
    std::string error;
    ASSERT_TRUE(EncodePng(ImageOf(map), path, error)) << error;
}

// Matches whole lines only. The newline put before the text lets its first line match too, and the
// one after the wanted line stops "Result : EQUAL" from matching a longer line that begins the
// same way. A last line without a newline is not found.
bool HasReportLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The palette the program starts with when the folder has none.
c_Palette BuiltInPalette()
{
    c_Palette palette;
    // Whatever a fresh palette holds is dropped, so that the five entries below are the whole
    // list.
    palette.entries.clear();
    for (const auto& [name, colour] : {std::pair<const char*, std::uint32_t>{"Forest", kForest},
                                       {"Desert", kDesert},
                                       {"Wasteland", 0x7F7F7F},
                                       {"Snow", kSnow},
                                       {"Burnt", 0x00007F}})
        palette.AddEntry(name, RedOf(colour), GreenOf(colour), BlueOf(colour));
    return palette;
}
}

// Both outputs are held against one expectation worked out from the two maps in memory. The exit
// code carries the result: 1 for maps that differ, where equal maps give 0 and a run that could
// not compare gives 2.
TEST(DiffCommand, ReportsWhatChangedInTextAndJsonAndWritesNothing)
{
    TempDir dir;
    // A fixed seed, so that a failure comes back with the same maps on the next run.
    std::mt19937 random(11);
    const c_TestMap before = RandomBlocksMap(300, 200, random);
    const c_TestMap after = ChangedVersion(before, 20, 30, random);
    WriteTestMap(before, dir.File("old map.png"));
    WriteTestMap(after, dir.File("new.png"));
    // Taken after the inputs are written and before the first run, so that the comparison at the
    // end shows a file that either run added. The helper keeps its stderr file outside this folder
    // for the same reason.
    const std::set<std::string> files = FilesInFolder(dir.Path());
    const c_ExpectedDiff expected = ExpectedDiff(before, after, BuiltInPalette());

    // The arguments go into a shell command as they stand, so a name with a blank needs its own
    // quotes here.
    const c_ProgramRun json = RunZonePainter(dir, "--diff --json 'old map.png' new.png");
    ASSERT_EQ(json.exitCode, 1) << json.err;
    EXPECT_EQ(json.err, "");
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["old"]["file"], "old map.png");
    EXPECT_EQ(report["new"]["width"], 300);
    EXPECT_EQ(report["changedPixels"], expected.changed);
    EXPECT_EQ(report["areaCount"], expected.areas.size());
    // The report lists 20 areas and only counts the others: 25 areas would give 20 entries and a 5
    // here. The maps must differ in at least 20 areas, or this unsigned subtraction wraps round to
    // a huge number.
    EXPECT_EQ(report["smallerAreas"], expected.areas.size() - 20);
    // Stops the test on a wrong length, because report is const and indexing a const json array
    // past its end is undefined. The loop also fixes the order of the entries, not just their
    // content.
    ASSERT_EQ(report["changes"].size(), expected.changes.size());
    for (std::size_t i = 0; i < expected.changes.size(); ++i)
    {
        EXPECT_EQ(report["changes"][i]["pixels"], expected.changes[i].first);
        EXPECT_EQ(report["changes"][i]["from"], NameOfRank(BuiltInPalette(), expected.changes[i].second.first));
        EXPECT_EQ(report["changes"][i]["to"], NameOfRank(BuiltInPalette(), expected.changes[i].second.second));
    }
    ASSERT_EQ(report["areas"].size(), 20u);
    for (std::size_t i = 0; i < 20; ++i)
    {
        const c_ExpectedArea& area = expected.areas[i];
        // Compares the whole object, so a missing or an additional key fails as well as a wrong
        // value. The order of the keys does not matter.
        EXPECT_EQ(report["areas"][i], nlohmann::json({{"pixels", area.pixels},
                                                      {"left", area.left},
                                                      {"top", area.top},
                                                      {"right", area.right},
                                                      {"bottom", area.bottom},
                                                      {"from", area.from},
                                                      {"to", area.to}}));
    }

    const c_ProgramRun text = RunZonePainter(dir, "--diff 'old map.png' new.png");
    EXPECT_EQ(text.exitCode, 1);
    // The percentage is taken from the JSON report, where it must be a string, so both outputs
    // have to show the same rounded figure.
    EXPECT_TRUE(HasReportLine(text.out, "Changed pixels : " + std::to_string(expected.changed) + " ("
                                            + std::string(report["percent"]) + " %)"))
        << text.out;
    EXPECT_TRUE(HasReportLine(text.out, "  and " + std::to_string(expected.areas.size() - 20) + " smaller areas"));
    EXPECT_TRUE(HasReportLine(text.out, "Result : CHANGED"));
    EXPECT_EQ(FilesInFolder(dir.Path()), files);
}

TEST(DiffCommand, EqualMapsExitWithZero)
{
    TempDir dir;
    std::mt19937 random(2);
    const c_TestMap map = RandomBlocksMap(64, 64, random);
    WriteTestMap(map, dir.File("a.png"));
    // The same pixels written another way: the pixels count, not the bytes.
    ASSERT_TRUE(ImageOf(map).SaveFile(dir.File("b.png"), wxBITMAP_TYPE_PNG));
    const c_ProgramRun text = RunZonePainter(dir, "--diff a.png b.png");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(HasReportLine(text.out, "Changed pixels : 0 (0.00 %)")) << text.out;
    EXPECT_TRUE(HasReportLine(text.out, "Result : EQUAL"));
    // The two options stand the other way round than in the test above, since their order must
    // make no difference.
    const c_ProgramRun json = RunZonePainter(dir, "--json --diff a.png b.png");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out)["equal"], true);
}

TEST(DiffCommand, UnreadableFilesAndWrongArgumentsExitWithTwo)
{
    TempDir dir;
    std::mt19937 random(4);
    WriteTestMap(RandomBlocksMap(40, 30, random), dir.File("a.png"));
    WriteTestMap(RandomBlocksMap(40, 30, random), dir.File("b.png"));
    WriteTestMap(RandomBlocksMap(40, 31, random), dir.File("taller.png"));
    const std::string png = ReadWholeFile(dir.File("b.png"));
    // A PNG ends with an IEND chunk of 12 bytes, so cutting 30 also takes the end of the chunk
    // before it. The signature and the header stay whole, and the damage shows only further into
    // the file.
    WriteWholeFile(dir.File("cut.png"), png.substr(0, png.size() - 30));
    WriteWholeFile(dir.File("text.png"), "not a picture");
    // Each case needs exit code 2, nothing on standard output and the given fragment somewhere in
    // standard error. A fragment such as "cut.png: " asks only that the file is named and leaves
    // the reason open. The scales 0 and 65 lie just outside the range 1 to 64.
    const struct
    {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"--diff a.png taller.png", "the maps differ in size: the old one is 40 x 30, the new one 40 x 31"},
        {"--diff a.png missing.png", "missing.png"},
        {"--diff a.png cut.png", "cut.png: "},
        {"--diff text.png a.png", "text.png: "},
        {"--diff a.png", "exactly two maps"},
        {"--diff a.png b.png a.png", "exactly two maps"},
        {"--diff --image out.png --scale 0 a.png b.png", "--scale needs a whole number from 1 to 64, not 0"},
        {"--diff --image out.png --scale 65 a.png b.png", "not 65"},
        {"--diff --image out.png --scale 2x a.png b.png", "not 2x"},
        {"--diff --scale 2 a.png b.png", "--scale goes with --image only"},
        {"--diff --rules r.txt a.png b.png", "--rules does not go with --diff"},
        {"--check --diff a.png b.png", "--check does not go with --diff"},
        {"--diff --frobnicate a.png b.png", "--frobnicate is an unknown option"},
        {"--diff a.png b.png --image", "--image needs a value"},
        {"--diff --palette missing.pal a.png b.png", "missing.pal"},
        {"--diff --image nowhere/out.png a.png b.png", "nowhere/out.png"},
        {"--diff --image b.png a.png b.png", "--image b.png is the map b.png itself"},
        {"--diff --image ./a.png a.png b.png", "--image ./a.png is the map a.png itself"},
    };
    // Some cases aim --image at an input map. A list of names would not show an overwritten b.png,
    // so its bytes are kept too.
    const std::string before = ReadWholeFile(dir.File("b.png"));
    const std::set<std::string> files = FilesInFolder(dir.Path());
    for (const auto& test : cases)
    {
        const c_ProgramRun run = RunZonePainter(dir, test.arguments);
        EXPECT_EQ(run.exitCode, 2) << test.arguments;
        EXPECT_NE(run.err.find(test.error), std::string::npos) << test.arguments << " gave " << run.err;
        EXPECT_EQ(run.out, "") << test.arguments;
    }
    EXPECT_EQ(FilesInFolder(dir.Path()), files);
    EXPECT_EQ(ReadWholeFile(dir.File("b.png")), before);
}

TEST(DiffCommand, PictureReplacesItsFileOnlyWhenComplete)
{
    TempDir dir;
    std::mt19937 random(9);
    const c_TestMap before = RandomBlocksMap(80, 60, random);
    const c_TestMap after = ChangedVersion(before, 10, 5, random);
    WriteTestMap(before, dir.File("old.png"));
    WriteTestMap(after, dir.File("new.png"));
    const std::string png = ReadWholeFile(dir.File("new.png"));
    WriteWholeFile(dir.File("cut.png"), png.substr(0, png.size() - 30));
    // Deliberately not a picture, so that any write to it by the failing run shows in the
    // comparison.
    WriteWholeFile(dir.File("change.png"), "the picture of last time");

    const c_ProgramRun failed = RunZonePainter(dir, "--diff --image change.png old.png cut.png");
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(ReadWholeFile(dir.File("change.png")), "the picture of last time");
    EXPECT_EQ(FilesInFolder(dir.Path()), (std::set<std::string>{"change.png", "cut.png", "new.png", "old.png"}));

    const c_ProgramRun run = RunZonePainter(dir, "--image change.png --scale 4 --diff old.png new.png");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(HasReportLine(run.out, "Result : CHANGED"));
    wxImage picture;
    std::string error;
    ASSERT_TRUE(DecodePng(dir.File("change.png"), picture, error)) << error;
    // One picture pixel stands for 4 map pixels each way: 80 / 4 = 20 and 60 / 4 = 15.
    EXPECT_EQ(picture.GetWidth(), 20);
    EXPECT_EQ(picture.GetHeight(), 15);
    // Full size: a changed pixel as it is now, an unchanged one dimmed.
    ASSERT_EQ(RunZonePainter(dir, "--diff --image change.png old.png new.png").exitCode, 1);
    ASSERT_TRUE(DecodePng(dir.File("change.png"), picture, error)) << error;
    // The loop below relies on one picture pixel for each map pixel; a smaller picture would be
    // read past its end.
    ASSERT_EQ(picture.GetWidth(), 80);
    // Mismatches are counted and checked once, as 80 x 60 x 3 = 14400 separate checks could flood
    // the log.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
    {
        const std::uint32_t colour = after.pixels[i];
        const bool changed = colour != before.pixels[i];
        // wxImage keeps three bytes a pixel, row after row without padding, so map pixel i starts
        // at byte 3 * i.
        const unsigned char* got = picture.GetData() + 3 * i;
        // Dimming moves a channel two thirds of the way to 128, rounded down: 0 becomes 85, 64
        // becomes 106 and 255 becomes 170.
        for (const auto& [channel, value] : {std::pair<int, unsigned char>{0, RedOf(colour)}, {1, GreenOf(colour)},
                                             {2, BlueOf(colour)}})
            wrong += got[channel] != (changed ? value : (value + 256) / 3);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(FilesInFolder(dir.Path()), (std::set<std::string>{"change.png", "cut.png", "new.png", "old.png"}));
}

TEST(DiffCommand, NamesBiomesByThePaletteOfTheFolderOrTheOneGiven)
{
    TempDir dir;
    c_TestMap before{8, 8, std::vector<std::uint32_t>(64, kForest)};
    c_TestMap after = before;
    // Ten pixels in rows of eight fill row 0 and the first two of row 1. They form one area, whose
    // box is X 0 to 7 and Y 0 to 1, both ends included.
    std::fill(after.pixels.begin(), after.pixels.begin() + 10, kSnow);
    WriteTestMap(before, dir.File("old.png"));
    WriteTestMap(after, dir.File("new.png"));
    // An entry is a name and then red, green and blue, each on its own line. Snow is left out, so
    // it must be reported as off palette and not by its built-in name.
    WriteWholeFile(dir.File("zone_painter.pal"), "Jungle\n0\n64\n0\n");
    WriteWholeFile(dir.File("other.pal"), "Moss\n0\n64\n0\nIce\n255\n255\n255\n");
    EXPECT_TRUE(HasReportLine(RunZonePainter(dir, "--diff old.png new.png").out,
                              "  Jungle \xE2\x86\x92 Off palette : 10 pixels"));
    // The folder's own palette is still there and names the same green Jungle, so Moss in the
    // report shows that the given palette wins.
    const c_ProgramRun run = RunZonePainter(dir, "--diff --palette other.pal old.png new.png");
    EXPECT_TRUE(HasReportLine(run.out, "  Moss \xE2\x86\x92 Ice : 10 pixels")) << run.out;
    EXPECT_TRUE(HasReportLine(run.out, "  Area 1 : 10 pixels, X 0 to 7, Y 0 to 1, mostly Moss \xE2\x86\x92 Ice"));
    EXPECT_FALSE(FileExists(dir.File("palette.log")));
}
