/*
 * Checks how a brush list reads a paint bar, a text file that names one brush file a line, and how
 * it writes one. The load tests put files in the working folder, call LoadPaintBar and look at its
 * result, the list and what went to stderr. The save tests compare the bytes written, load them
 * into a fresh list, and try targets that cannot be written. The result of a load tells whether
 * the bar itself was read, not whether its brushes were: bad ones are skipped.
 */
#include "BrushFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using PaintBarLoad = BrushFileTest;
using PaintBarSave = BrushFileTest;

// Two loadable text brush files, one.tbr and two.tbr, with distinct descriptions.
void WriteTwoBrushes()
{
    ASSERT_TRUE(MakeTestPicture().SaveFile("pic.png", wxBITMAP_TYPE_PNG));
    std::string text = ImageBrushText("pic.png");
    WriteWholeFile("one.tbr", text);
    // 10 is the length of "Test brush". The text from ImageBrushText must contain it, as replace
    // throws out_of_range when find gives npos.
    text.replace(text.find("Test brush"), 10, "Second");
    WriteWholeFile("two.tbr", text);
}
}

TEST_F(PaintBarLoad, BrokenBrushesAreLeftOutAndReported)
{
    WriteTwoBrushes();
    // Mixes both kinds of line end, has two empty lines and leaves the last name without an end;
    // none of this may lose or add a brush.
    WriteWholeFile("bar.toolbar", "one.tbr\r\nmissing.tbr\n\n\r\ntwo.tbr");
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(list.LoadPaintBar("bar.toolbar"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error opening the text based brush file  : missing.tbr\n"
              "Error loading a brush : missing.tbr\n");
    // The built-in brush added first stays at index 0: a load appends to the list and does not
    // replace it.
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.brushes[0].description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(list.brushes[1].brushFileName, "one.tbr");
    EXPECT_EQ(list.brushes[2].description, "Second");
    EXPECT_EQ(list.brushes[2].brushFileName, "two.tbr");
}

TEST_F(PaintBarLoad, FileReadToItsEndSucceedsEvenWithNoBrushes)
{
    WriteWholeFile("empty.toolbar", "");
    WriteWholeFile("blank.toolbar", "\n\n");
    WriteWholeFile("bad.toolbar", "nothing.tbr\n");
    c_PaintBrushList list;
    EXPECT_TRUE(list.LoadPaintBar("empty.toolbar"));
    EXPECT_TRUE(list.LoadPaintBar("blank.toolbar"));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(list.LoadPaintBar("bad.toolbar"));
    // Ends the capture begun above, which gtest needs before another can start; the text is not
    // compared.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(PaintBarLoad, UnopenableFileFailsSilently)
{
    // The path exists but is no file with lines to read, so finding it is not enough for success.
    std::filesystem::create_directory("folder.toolbar");
    for (const std::string path : {"missing.toolbar", "folder.toolbar"})
    {
        c_PaintBrushList list;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.LoadPaintBar(path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_FALSE(FileExists("paintbrush.log"));
    }
}

TEST_F(PaintBarLoad, HostileFileDoesNotStopTheLoad)
{
    std::string garbage;
    // 251 is prime and does not divide 7919, so the bytes run through all values from 0 to 250,
    // NUL and both line-end characters included. That makes many short broken lines, and one line
    // of 1 MiB follows them.
    for (int i = 0; i < 65536; ++i)
        garbage.push_back(static_cast<char>((i * 7919) % 251));
    WriteWholeFile("garbage.toolbar", garbage + "\n" + std::string(1 << 20, 'x') + "\n");
    c_PaintBrushList list;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(list.LoadPaintBar("garbage.toolbar"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(PaintBarSave, WritesEachBrushFileNameThenAnEmptyLine)
{
    WriteTwoBrushes();
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    ASSERT_TRUE(list.LoadTextBrush("two.tbr"));
    ASSERT_TRUE(list.LoadTextBrush("one.tbr"));
    // Old text in the message shows that a successful save empties it.
    std::string error = "stale";
    ASSERT_TRUE(list.SavePaintBar("bar.toolbar", error));
    EXPECT_EQ(error, "");
    // The built-in brush has no file name, hence the empty first line; another empty line ends the
    // bar. Loading skips both, so the reloaded list has two brushes, not three.
    EXPECT_EQ(ReadWholeFile("bar.toolbar"), "\ntwo.tbr\none.tbr\n\n");

    c_PaintBrushList reloaded;
    ASSERT_TRUE(reloaded.LoadPaintBar("bar.toolbar"));
    ASSERT_EQ(reloaded.Count(), 2u);
    EXPECT_EQ(reloaded.brushes[0].description, "Second");
    EXPECT_EQ(reloaded.brushes[1].brushFileName, "one.tbr");
}

TEST_F(PaintBarSave, BuiltInBrushAloneGivesABarThatLoadsEmpty)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    std::string error;
    ASSERT_TRUE(list.SavePaintBar("zone_painter.paintbrushes", error));
    EXPECT_EQ(ReadWholeFile("zone_painter.paintbrushes"), "\n\n");
    c_PaintBrushList reloaded;
    EXPECT_TRUE(reloaded.LoadPaintBar("zone_painter.paintbrushes"));
    EXPECT_EQ(reloaded.Count(), 0u);
}

TEST_F(PaintBarSave, FailureKeepsThePreviousFileAndSaysWhy)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    std::string error;
    EXPECT_FALSE(list.SavePaintBar("no_such_folder/bar.toolbar", error));
    EXPECT_FALSE(error.empty());

    // A folder with something in it cannot simply be replaced by a file, so the save must fail and
    // leave it whole.
    std::filesystem::create_directories("taken.toolbar/inside");
    error.clear();
    EXPECT_FALSE(list.SavePaintBar("taken.toolbar", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory("taken.toolbar/inside"));

    error.clear();
    EXPECT_FALSE(list.SavePaintBar("", error));
    EXPECT_FALSE(error.empty());
    // Nothing but the folders made above is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}
