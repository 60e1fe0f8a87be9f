/*
 * Checks how point brushes load and save their points: a text brush file names a separate data
 * file with one "x,y" line for each point. The load tests write both files, run LoadTextBrush,
 * then look at the brush, the log and stderr. The save tests build a brush in memory, run
 * SaveTextBrush, compare the bytes written and mostly load them back. Both suite names stand for
 * the same fixture, and all paths are relative, so the files land in the current folder.
 */
#include "BrushFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using PointsFileLoad = BrushFileTest;
using PointsFileSave = BrushFileTest;

// An empty result can mean an empty points file or a failed load, so a failed load also marks the
// test as failed. It uses ADD_FAILURE because the fatal ASSERT macros return without a value and
// can't be used in a function that returns one.
std::vector<c_BrushPoint> LoadPoints(const std::string& pointsText, int sizeX = 10, int sizeY = 10)
{
    WriteWholeFile("pts.txt", pointsText);
    WriteWholeFile("p.tbr", PointBrushText("pts.txt", sizeX, sizeY));
    c_PaintBrushList list;
    if (!list.LoadTextBrush("p.tbr"))
        ADD_FAILURE() << "load failed for " << pointsText;
    return list.Count() == 1 ? list.brushes[0].points : std::vector<c_BrushPoint>{};
}

c_PaintBrush MakePointBrush(const std::string& dataFile, std::vector<c_BrushPoint> points)
{
    c_PaintBrush brush;
    brush.type = BRUSH_TYPE_POINTS;
    brush.description = "points";
    brush.dataFileName = dataFile;
    brush.imageSizeX = 100;
    brush.imageSizeY = 100;
    // Counted before the move below, which leaves the parameter without its points.
    brush.pointCount = static_cast<std::int32_t>(points.size());
    brush.points = std::move(points);
    return brush;
}
}

TEST_F(PointsFileLoad, PointBrushReadsItsPointsInOrder)
{
    WriteWholeFile("pts.txt", "1,2\n10,0\n0,10\n");
    WriteWholeFile("p.tbr", PointBrushText("pts.txt"));
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("p.tbr"));
    const c_PaintBrush& brush = list.brushes[0];
    EXPECT_EQ(brush.type, BRUSH_TYPE_POINTS);
    EXPECT_EQ(brush.points, (std::vector<c_BrushPoint>{{1, 2}, {10, 0}, {0, 10}}));
    EXPECT_EQ(brush.pointCount, 3);
    EXPECT_FALSE(brush.image.IsOk());
    const std::vector<std::string> log = LogLines();
    // Guards the unsigned subtractions below: with fewer than three lines, size() - 3 would wrap
    // round to a huge index.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "Finished Parsing the text brush file");
    EXPECT_EQ(log[log.size() - 2], "Opening Points File pts.txt");
    EXPECT_EQ(log.back(), "Sucessfully read Points File, Points Read : 3");
}

TEST_F(PointsFileLoad, LineEndsAndTheEndOfTheFile)
{
    struct Case
    {
        std::string text;
        std::vector<c_BrushPoint> points;
    };
    const Case cases[] = {
        {"", {}},
        {"1,2", {{1, 2}}},
        {"1,2\r\n3,4\r\n", {{1, 2}, {3, 4}}},
        {"1,2\n3", {{1, 2}}},        // unfinished last point is dropped
        {"1,2\n3,", {{1, 2}}},       // so is one that ends right after its comma
        {"1,2\n\n", {{1, 2}}},       // trailing blank lines end the list
        {"1,2\r\n\r\n \n", {{1, 2}}},
        {" 4 , 5 \n+6,-0\n", {{4, 5}, {6, 0}}},
        {"7,8 trailing words\n", {{7, 8}}},
    };
    // The empty list expected for "" means a load that worked and found no points, since
    // LoadPoints fails the test itself when the load fails.
    for (const Case& testCase : cases)
        EXPECT_EQ(LoadPoints(testCase.text), testCase.points) << testCase.text;
}

// A bad value fails the whole load, even after good points. "3," at the very end of the file is
// dropped as unfinished, but here "3,\n" has its line end, so its empty Y is an error.
TEST_F(PointsFileLoad, PointsOutsideTheBrushOrNotNumbersFailTheLoad)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"11,3\n", "An error occurred reading the brush point data, value was out of range  X : 11"},
        {"-1,3\n", "An error occurred reading the brush point data, value was out of range  X : -1"},
        {"3,12\n", "An error occurred reading the brush point data, value was out of range  Y : 12"},
        {"1,1\n3,-7\r\n", "An error occurred reading the brush point data, value was out of range  Y : -7"},
        {"abc,3\n", "An error occurred reading the brush point data, value was not a number  X : abc"},
        {"3,\n", "An error occurred reading the brush point data, value was not a number  Y : "},
        {"99999999999,3\n", "An error occurred reading the brush point data, value was not a number  X : 99999999999"},
        {"1,2\nzz", "An error occurred reading the brush point data, value was not a number  X : zz"},
    };
    for (const Case& testCase : cases)
    {
        WriteWholeFile("pts.txt", testCase.text);
        // The two sizes differ so that each coordinate is checked against its own limit: X 11 is
        // over 10 but would pass as a Y, while Y 12 is over 11.
        WriteWholeFile("p.tbr", PointBrushText("pts.txt", 10, 11));
        c_PaintBrushList list;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.LoadTextBrush("p.tbr")) << testCase.text;
        // The same text goes to stderr and to the last log line, with a line end added only on
        // stderr.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), testCase.message + "\n");
        EXPECT_EQ(list.Count(), 0u);
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines().back(), testCase.message);
    }
}

TEST_F(PointsFileLoad, SizeItselfIsInsideTheBrush)
{
    // The limit is inclusive: for a brush of 10 by 3 the point (10, 3) is accepted, so valid
    // values run from 0 to the size and not to the size less one.
    EXPECT_EQ(LoadPoints("10,3\n0,0\n", 10, 3), (std::vector<c_BrushPoint>{{10, 3}, {0, 0}}));
}

TEST_F(PointsFileLoad, MissingPointsFileIsReported)
{
    // A folder exists under its name but holds no points to read; it must give the same error as a
    // missing file.
    std::filesystem::create_directory("folder");
    for (const std::string data : {"missing.txt", "folder"})
    {
        WriteWholeFile("p.tbr", PointBrushText(data));
        c_PaintBrushList list;
        EXPECT_FALSE(list.LoadTextBrush("p.tbr"));
        EXPECT_EQ(list.Count(), 0u);
        const std::vector<std::string> log = LogLines();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "Opening Points File " + data);
        EXPECT_EQ(log.back(), "Error Opening Points File " + data);
    }
}

TEST_F(PointsFileLoad, HostilePointsFilesFailOrLoadWithoutHanging)
{
    // A fixed pattern, so each run sees the same bytes. It starts with a zero byte and repeats
    // after 251 bytes, having gone through each value from 0 to 250 once.
    std::string garbage;
    for (int i = 0; i < 65536; ++i)
        garbage.push_back(static_cast<char>((i * 7919) % 251));
    WriteWholeFile("pts.txt", garbage);
    WriteWholeFile("p.tbr", PointBrushText("pts.txt"));
    c_PaintBrushList list;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.LoadTextBrush("p.tbr"));
    // The text is thrown away, but the call is needed: it ends the capture, and only one can be
    // active at a time.
    testing::internal::GetCapturedStderr();

    // A Y of about a million digits, far too large for any integer. The brush file written above
    // is used again.
    WriteWholeFile("pts.txt", "1," + std::string(1 << 20, '2') + "\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.LoadTextBrush("p.tbr"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(PointsFileLoad, MillionPointsLoad)
{
    std::string text;
    // X runs fastest: i = 1234 gives "234,1", and the last, i = 999999, gives "999,999", which the
    // check at the end relies on.
    for (int i = 0; i < 1000000; ++i)
        text += std::to_string(i % 1000) + "," + std::to_string(i / 1000) + "\n";
    WriteWholeFile("pts.txt", text);
    WriteWholeFile("p.tbr", PointBrushText("pts.txt", 1000, 1000));
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("p.tbr"));
    const c_PaintBrush& brush = list.brushes[0];
    ASSERT_EQ(brush.pointCount, 1000000);
    EXPECT_EQ(brush.points[999999], (c_BrushPoint{999, 999}));
}

TEST_F(PointsFileSave, SavedPointsLoadBackInOrder)
{
    c_PaintBrushList list;
    // Saving does not check the range: -3 is written as it stands, though loading would refuse it.
    // The two values of 100 lie exactly on the limit.
    list.Add(MakePointBrush("pts.txt", {{5, 6}, {0, 100}, {100, 0}, {-3, 4}}));
    ASSERT_TRUE(list.SaveTextBrush("p.tbr", 0));
    EXPECT_EQ(ReadWholeFile("pts.txt"), "5,6\n0,100\n100,0\n-3,4\n");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Saved Text Brush File p.tbr",
                              "Saving Points File pts.txt",
                              "Sucessfully written Points File, Points Written : 4",
                          }));

    list.brushes[0].points.pop_back(); // the negative point would not load
    // pointCount is a separate field and does not follow the vector, so it is lowered by hand.
    list.brushes[0].pointCount = 3;
    // This replaces the points file of the first save, which still holds "-3,4": a negative number
    // does not stop a file from counting as points.
    ASSERT_TRUE(list.SaveTextBrush("p.tbr", 0));
    // Loading adds to the list, so the loaded brush is number 1 and can be compared with number 0,
    // which was saved.
    ASSERT_TRUE(list.LoadTextBrush("p.tbr"));
    EXPECT_EQ(list.brushes[1].points, list.brushes[0].points);
    EXPECT_EQ(list.brushes[1].pointCount, 3);
}

TEST_F(PointsFileSave, NoPointsGiveAnEmptyFileThatLoadsBack)
{
    c_PaintBrushList list;
    list.Add(MakePointBrush("pts.txt", {}));
    ASSERT_TRUE(list.SaveTextBrush("p.tbr", 0));
    // The data file is still created, with no bytes in it, so that the brush file has something to
    // load.
    EXPECT_EQ(ReadWholeFile("pts.txt"), "");
    EXPECT_EQ(LogLines().back(), "Sucessfully written Points File, Points Written : 0");
    ASSERT_TRUE(list.LoadTextBrush("p.tbr"));
    EXPECT_EQ(list.brushes[1].type, BRUSH_TYPE_POINTS);
    EXPECT_TRUE(list.brushes[1].points.empty());
}

TEST_F(PointsFileSave, PointsFileThatCannotBeCreatedIsReported)
{
    c_PaintBrushList list;
    list.Add(MakePointBrush("no_such_folder/pts.txt", {{1, 1}}));
    EXPECT_FALSE(list.SaveTextBrush("p.tbr", 0));
    const std::vector<std::string> log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Saving Points File no_such_folder/pts.txt");
    EXPECT_EQ(log[1], "Error Opening Points File no_such_folder/pts.txt");
    // The text brush file is only written along with its data file.
    EXPECT_FALSE(FileExists("p.tbr"));
}

TEST_F(PointsFileSave, OnlyAPointsFileMayBeReplaced)
{
    struct Case
    {
        std::string existing;
        // What both the save and the load at the largest size must return for this text.
        bool replaced;
    };
    // Whatever loads as points may be replaced, however odd: after each
    // number the rest of its line or field is ignored.
    const Case cases[] = {
        {"", true},
        {"1,2\n3,4\n", true},
        {"1,2\r\n-3 , +4\r\n\n", true},
        {"1,2,3\n4,5,6\n", true}, // loads as (1, 2) and (4, 5)
        {"3 apples, 4 pears\n", true},
        {"1,2\n" + std::string(4096, ' ') + "3,4\n", true},
        {"1,2\n3", true}, // the unfinished point is dropped
        {"1,2\nnotes\n", false},
        {"1,99999999999\n", false},
        {"1,\n", false},
        {std::string("1,2\n\0\n", 6), false},
        {"1,2\n" + std::string(100000, '7'), false},
    };
    for (const Case& testCase : cases)
    {
        WriteWholeFile("pts.txt", testCase.existing);
        // The loader, at the largest size a brush file can give, agrees.
        WriteWholeFile("loaded.tbr", PointBrushText("pts.txt", -1, -1));
        // Loads into a throwaway list and through a brush file of another name, so that neither
        // the list nor p.tbr of the save below is touched.
        EXPECT_EQ(c_PaintBrushList().LoadTextBrush("loaded.tbr"), testCase.replaced) << testCase.existing;
        c_PaintBrushList list;
        list.Add(MakePointBrush("pts.txt", {{7, 8}}));
        EXPECT_EQ(list.SaveTextBrush("p.tbr", 0), testCase.replaced) << testCase.existing;
        if (testCase.replaced)
        {
            EXPECT_EQ(ReadWholeFile("pts.txt"), "7,8\n");
            continue;
        }
        EXPECT_EQ(ReadWholeFile("pts.txt"), testCase.existing);
        // The refusal is the only line: no "Saving Points File" comes before it, so the old
        // contents are judged before writing starts.
        EXPECT_EQ(LogLines(),
                  std::vector<std::string>{"Refused to overwrite Data File, it is not a points file : pts.txt"});
        std::filesystem::remove("p.tbr");
    }
    EXPECT_FALSE(FileExists("p.tbr"));
}
