#include "check/MapChecker.h"
#include "palette/BiomeCoverage.h"
#include "raster/MapColours.h"
#include "png/PngCodec.h"
#include "support/TempDir.h"
#include "unit/MapCheckFixture.h"

#include <gtest/gtest.h>

namespace
{
c_MapCheck CheckInMemory(const c_TestMap& map, const c_CheckSettings& settings)
{
    c_MapChecker checker(map.width, settings);
    for (std::uint32_t y = 0; y < map.height; ++y)
        checker.AddRow(std::vector<std::uint32_t>(map.pixels.begin() + std::size_t(y) * map.width,
                                                  map.pixels.begin() + std::size_t(y + 1) * map.width));
    c_MapCheck check;
    check.width = map.width;
    check.height = map.height;
    checker.Finish(check);
    return check;
}

void ExpectFound(const c_MapCheck& check, c_ProblemKind kind, std::uint64_t count,
                 const std::vector<c_MapPosition>& positions)
{
    const c_MapProblem* problem = FindProblem(check, kind);
    if (count == 0)
    {
        EXPECT_EQ(problem, nullptr);
        return;
    }
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->count, count);
    EXPECT_TRUE(problem->positions == positions);
}

// What the windows' Biome Coverage and Find Off-Palette Pixels find in the
// same map, held whole, from its colours' tally.
void ExpectCountsOfWholeMap(const c_MapCheck& check, const c_ColourTally& tally, const c_CheckSettings& settings)
{
    const c_BiomeCoverage coverage = MeasureBiomeCoverage(tally, settings.palette);
    ASSERT_EQ(check.coverage.rows.size(), coverage.rows.size());
    for (std::size_t i = 0; i < coverage.rows.size(); ++i)
        EXPECT_EQ(check.coverage.rows[i].pixels, coverage.rows[i].pixels) << coverage.rows[i].name;
    const c_OffPaletteCount offPalette = CountOffPalettePixels(tally, c_PaletteMatch(settings.palette));
    EXPECT_EQ(check.offPalette.pixels, offPalette.pixels);
    EXPECT_EQ(check.offPalette.firstPixel, offPalette.firstPixel);
}

void ExpectCountsOfWholeMap(const c_MapCheck& check, const c_TestMap& map, const c_CheckSettings& settings)
{
    ExpectCountsOfWholeMap(check, TallyMapColours(ImageOf(map)), settings);
}


// The rules each alone and together: a smallest region of 0 stands for
// no such line.
struct c_RuleSet
{
    std::uint64_t smallest;
    bool ignoreUnpainted;
    bool neverTouching;
};

void ExpectWhatTheWholeMapHolds(const c_TestMap& map, const c_RuleSet& rule)
{
    SCOPED_TRACE(std::to_string(map.width) + " x " + std::to_string(map.height) + ", smallest "
                 + std::to_string(rule.smallest) + (rule.neverTouching ? ", never touching" : ""));
    c_CheckSettings settings = TestSettings(rule.smallest, rule.ignoreUnpainted);
    if (!rule.neverTouching)
        settings.neverTouching.clear();
    const c_MapCheck check = CheckInMemory(map, settings);
    const c_Expected expected = ExpectedProblems(map, rule.smallest, rule.ignoreUnpainted, kSnow, kDesert);
    ExpectFound(check, c_ProblemKind::SmallRegions, expected.smallRegions, expected.smallRegionsAt);
    ExpectFound(check, c_ProblemKind::Touching, rule.neverTouching ? expected.touching : 0, expected.touchingAt);
    ExpectCountsOfWholeMap(check, map, settings);
}

// Rows of S (Snow), D (Desert) and . (Forest).
c_TestMap DrawnMap(const std::vector<const char*>& rows)
{
    c_TestMap map{static_cast<std::uint32_t>(std::strlen(rows[0])), static_cast<std::uint32_t>(rows.size()), {}};
    for (const char* row : rows)
        for (const char* c = row; *c != 0; ++c)
            map.pixels.push_back(*c == 'S' ? kSnow : *c == 'D' ? kDesert : kForest);
    return map;
}
}

TEST(MapChecker, FindsWhatTheWholeMapHolds)
{
    const c_RuleSet rules[] = {{0, false, true},  {5, true, false},  {1, false, true},       {2, false, true},
                               {5, true, true},   {40, false, true}, {1000000, true, true}, {0, false, false}};
    const c_TestMap maps[] = {SpeckledMap(300, 200, 0, 0, 300, 200, 1), SpeckledMap(257, 311, 40, 70, 100, 90, 2),
                              SpeckledMap(64, 1, 0, 0, 64, 1, 3), SpeckledMap(1, 50, 0, 0, 1, 50, 4)};
    for (const c_TestMap& map : maps)
        for (const c_RuleSet& rule : rules)
            ExpectWhatTheWholeMapHolds(map, rule);
}

// Pairs that meet only between rows, and a pixel that is the lower pixel of
// one pair and the right pixel of another.
TEST(MapChecker, FindsPairsBetweenRowsWithEachRuleAloneAndTogether)
{
    const c_RuleSet rules[] = {{0, false, true}, {1, false, true}, {3, false, true}, {3, false, false}};
    const std::vector<const char*> maps[] = {{"S", "D"}, {"..S.", ".SD.", "...."}, {"SSSS", "DDDD", "SSSS"}};
    for (const std::vector<const char*>& rows : maps)
        for (const c_RuleSet& rule : rules)
            ExpectWhatTheWholeMapHolds(DrawnMap(rows), rule);

    const c_MapCheck corner = CheckInMemory(DrawnMap(maps[1]), TestSettings(0, false));
    ExpectFound(corner, c_ProblemKind::Touching, 2, {{2, 1}});
}

// Regions that meet only further down (a U, a comb, a spiral arm) are one
// region, not several.
TEST(MapChecker, JoinsRegionsThatMeetBelow)
{
    const char* rows[] = {
        "S.S.S...S",
        "S.S.S.S.S",
        "S.S.S.S.S",
        "SSSSS.S.S",
        "......SSS",
    };
    const c_TestMap map = DrawnMap({std::begin(rows), std::end(rows)});
    const c_CheckSettings settings = TestSettings(14, false);
    const c_MapCheck check = CheckInMemory(map, settings);
    // Snow: the comb (14) and the U (10); forest: the two gaps between the
    // teeth (3 each) and the rest (15).
    const c_Expected expected = ExpectedProblems(map, 14, false, kSnow, kDesert);
    ExpectFound(check, c_ProblemKind::SmallRegions, expected.smallRegions, expected.smallRegionsAt);
    EXPECT_EQ(expected.smallRegions, 3u);
}

// The same map through files as this program, wxWidgets and a palette
// writer store it.
TEST(MapChecker, ChecksMapFilesAsOtherProgramsWriteThem)
{
    wxImage image = ImageOf(SpeckledMap(4096, 4096, 1000, 2000, 120, 80, 5));
    // How hard zlib tries changes nothing the reader sees but the time.
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    const c_ColourTally tally = TallyMapColours(image);
    const c_CheckSettings settings = TestSettings(6, true);
    const c_Expected expected = ExpectedProblemsOfPatch(1000, 2000, 120, 80, 5, 6, true, kSnow, kDesert);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(EncodePng(image, dir.File("ours.png"), error)) << error;
    ASSERT_TRUE(image.SaveFile(dir.File("wx.png"), wxBITMAP_TYPE_PNG));
    wxImage palette = image;
    palette.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
    ASSERT_TRUE(palette.SaveFile(dir.File("palette.png"), wxBITMAP_TYPE_PNG));
    for (const char* name : {"ours.png", "wx.png", "palette.png"})
    {
        SCOPED_TRACE(name);
        c_MapCheck check;
        ASSERT_TRUE(CheckMapFile(dir.File(name), name, settings, check, error)) << error;
        EXPECT_TRUE(check.standardSize);
        ExpectFound(check, c_ProblemKind::SmallRegions, expected.smallRegions, expected.smallRegionsAt);
        ExpectFound(check, c_ProblemKind::Touching, expected.touching, expected.touchingAt);
        ExpectCountsOfWholeMap(check, tally, settings);
    }
}

TEST(MapChecker, ChecksOnlyTheSizeOfAMapOfAnotherSize)
{
    TempDir dir;
    ASSERT_TRUE(ImageOf(SpeckledMap(300, 200, 0, 0, 300, 200, 1)).SaveFile(dir.File("small.png"), wxBITMAP_TYPE_PNG));
    c_MapCheck check;
    std::string error;
    ASSERT_TRUE(CheckMapFile(dir.File("small.png"), "small.png", TestSettings(5, false), check, error));
    EXPECT_FALSE(check.standardSize);
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0].kind, c_ProblemKind::WrongSize);
}

// A file is checked in two stages on two threads, the colours counted by
// one stage or the other as the rules ask: each rule alone, together and
// none find in the file what the whole map holds.
TEST(MapChecker, ChecksAFileInTwoStagesWithEachRuleAloneAndTogether)
{
    c_ColourTally tally;
    TempDir dir;
    std::string error;
    {
        const wxImage image = ImageOf(SpeckledMap(4096, 4096, 1000, 2000, 300, 150, 6));
        tally = TallyMapColours(image);
        ASSERT_TRUE(EncodePng(image, dir.File("map.png"), error)) << error;
    }
    const c_RuleSet rules[] = {{6, true, true}, {6, false, false}, {0, false, true}, {0, false, false}};
    for (const c_RuleSet& rule : rules)
    {
        SCOPED_TRACE("smallest " + std::to_string(rule.smallest) + (rule.neverTouching ? ", never touching" : ""));
        c_CheckSettings settings = TestSettings(rule.smallest, rule.ignoreUnpainted);
        if (!rule.neverTouching)
            settings.neverTouching.clear();
        const c_Expected expected =
            ExpectedProblemsOfPatch(1000, 2000, 300, 150, 6, rule.smallest, rule.ignoreUnpainted, kSnow, kDesert);
        c_MapCheck check;
        ASSERT_TRUE(CheckMapFile(dir.File("map.png"), "map.png", settings, check, error)) << error;
        ExpectFound(check, c_ProblemKind::SmallRegions, expected.smallRegions, expected.smallRegionsAt);
        ExpectFound(check, c_ProblemKind::Touching, rule.neverTouching ? expected.touching : 0, expected.touchingAt);
        ExpectCountsOfWholeMap(check, tally, settings);
    }
}
