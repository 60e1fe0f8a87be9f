/*
 * Drives c_PaintBrushList through real files in the fixture's directory, checking return values,
 * brush fields, log lines, standard error and what is left on disk. Loading parses key and value
 * pairs into scratchBrush, then reads the named picture and appends a brush to the list. The
 * scratch brush outlives a load, so keys missing from one file keep earlier values until a parse
 * failure resets them. Saving writes a text file and a picture, generating the picture's name when
 * the brush has none, and several tests pin down what a refused or failed save leaves behind. The
 * log holds just the latest load or save, which lets tests compare it whole.
 */
#include "BlackPngFile.h"
#include "BrushFileFixture.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>

namespace
{
using TextBrushLoad = BrushFileTest;
using TextBrushSave = BrushFileTest;
using TextBrushKeys = BrushFileTest;

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

bool IsBlack(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

void SavePng(const wxImage& picture, const std::string& path)
{
    // A fatal assertion here leaves this helper but not the calling test, which then runs on
    // without the picture.
    ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// Collects what wxWidgets' log functions say while it lives.
class c_CapturedWxLog : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which is kept so that the destructor can put
    // it back. This object must be destroyed before that earlier target goes away.
    c_CapturedWxLog() : m_Previous(wxLog::SetActiveTarget(this)) {}
    ~c_CapturedWxLog() override { wxLog::SetActiveTarget(m_Previous); }

    const std::string& Text() const { return m_Text; }

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        // The newline ends each record, so an exact comparison with Text() also proves how many
        // messages arrived.
        m_Text += message.ToStdString() + "\n";
    }

private:
    wxLog* m_Previous;
    std::string m_Text;
};
}

// ---- Loading ----

TEST_F(TextBrushLoad, ImageBrushBecomesBlackAndWhite)
{
    wxImage picture = MakeTestPicture();
    picture.SetAlpha();
    // Alpha is dropped rather than applied: pixel (3, 0) must still come out white, and the loaded
    // image must have neither alpha nor mask.
    picture.SetAlpha(3, 0, 0); // fully transparent but white: still part of the brush
    SavePng(picture, "pic.png");
    WriteWholeFile("b.tbr", ImageBrushText("pic.png"));

    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("b.tbr"));
    ASSERT_EQ(list.Count(), 1u);
    const c_PaintBrush brush = list.GetBrush(0);
    EXPECT_EQ(brush.description, "Test brush");
    EXPECT_EQ(brush.type, BRUSH_TYPE_IMAGE);
    EXPECT_EQ(brush.dataFileName, "pic.png");
    EXPECT_EQ(brush.brushFileName, "b.tbr");
    EXPECT_EQ(brush.imageSizeX, 4u);
    EXPECT_EQ(brush.imageSizeY, 2u);
    EXPECT_EQ(brush.hotspotX, 1u);
    EXPECT_EQ(brush.hotspotY, 0u);
    EXPECT_EQ(brush.reserved, "");
    EXPECT_EQ(brush.pointCount, 0);

    ASSERT_TRUE(brush.image.IsOk());
    EXPECT_FALSE(brush.image.HasAlpha());
    EXPECT_FALSE(brush.image.HasMask());
    // Row by row, four pixels to a row: index 5 is x = 5 % 4 = 1, y = 5 / 4 = 1.
    const bool white[8] = {true, false, false, true, false, true, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(white[i] ? IsWhite(brush.image, i % 4, i / 4) : IsBlack(brush.image, i % 4, i / 4)) << i;

    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Parsed KEY : [DESCRIPTION] \t VALUE : Test brush",
                              "Parsed KEY : [TYPE] \t VALUE : 1",
                              "Parsed KEY : [DATA_FILENAME] \t VALUE : pic.png",
                              "Parsed KEY : [IMAGESIZE_X] \t VALUE : 4",
                              "Parsed KEY : [IMAGESIZE_Y] \t VALUE : 2",
                              "Parsed KEY : [HOTSPOT_X] \t VALUE : 1",
                              "Parsed KEY : [HOTSPOT_Y] \t VALUE : 0",
                              "Parsed KEY : [RESERVED] \t VALUE : ",
                              "Finished Parsing the text brush file",
                          }));
}

TEST_F(TextBrushLoad, ImageIsReadAsPngWhateverItsName)
{
    // The file holds PNG data under a .bmp name, so choosing the decoder by extension would fail
    // here. Saving does follow the extension, as ImageFormatFollowsTheExtension shows.
    SavePng(MakeTestPicture(), "pic.bmp");
    WriteWholeFile("b.tbr", ImageBrushText("pic.bmp"));
    c_PaintBrushList list;
    EXPECT_TRUE(list.LoadTextBrush("b.tbr"));
}

TEST_F(TextBrushLoad, CarriageReturnLineEndsReadTheSame)
{
    SavePng(MakeTestPicture(), "pic.png");
    std::string text = ImageBrushText("pic.png");
    // Inserting the carriage return pushes the newline to at + 1, so the search resumes at at + 2.
    // Resuming any earlier would find the same newline again and never end.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, "\r");
    WriteWholeFile("crlf.tbr", text);
    WriteWholeFile("lf.tbr", ImageBrushText("pic.png"));

    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("crlf.tbr"));
    ASSERT_TRUE(list.LoadTextBrush("lf.tbr"));
    EXPECT_EQ(list.brushes[0].description, list.brushes[1].description);
    // A carriage return left on the value would make this name a different file, and the empty
    // RESERVED value below would hold one character.
    EXPECT_EQ(list.brushes[0].dataFileName, "pic.png");
    EXPECT_EQ(list.brushes[0].reserved, "");
    EXPECT_TRUE(LogHas("Parsed KEY : [DESCRIPTION] \t VALUE : Test brush"));
}

TEST_F(TextBrushLoad, ValuesKeepTheirSpacesAndNumbersFollowTheDecimalRule)
{
    SavePng(MakeTestPicture(), "pic.png");
    // The extra space before 1 is skipped for a number, but spaces inside and after a description
    // are kept. Digits are read up to the first other character, so 12abc gives 12. A negative
    // number wraps into the unsigned field: -5 becomes 4294967296 - 5 = 4294967291. When a key is
    // repeated, the later value replaces the earlier one.
    WriteWholeFile("b.tbr", "[TYPE]  1\n[DATA_FILENAME] pic.png\n[DESCRIPTION] two  spaces \n"
                            "[HOTSPOT_X] -5\n[HOTSPOT_Y] 12abc\n[IMAGESIZE_X] +4\n[IMAGESIZE_Y] 2\n"
                            "[RESERVED] r\n[RESERVED] last wins\n");
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("b.tbr"));
    const c_PaintBrush& brush = list.brushes[0];
    EXPECT_EQ(brush.type, 1);
    EXPECT_EQ(brush.description, "two  spaces ");
    EXPECT_EQ(brush.hotspotX, 4294967291u);
    EXPECT_EQ(brush.hotspotY, 12u);
    EXPECT_EQ(brush.imageSizeX, 4u);
    EXPECT_EQ(brush.reserved, "last wins");
}

TEST_F(TextBrushLoad, MissingKeysKeepTheValuesOfThePreviousLoad)
{
    SavePng(MakeTestPicture(), "pic.png");
    WriteWholeFile("first.tbr", "[TYPE] 1\n[DATA_FILENAME] pic.png\n[HOTSPOT_X] 7\n");
    WriteWholeFile("second.tbr", "[DESCRIPTION] second\n");
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("first.tbr"));
    // Clear empties the list but leaves the scratch brush alone. That is why second.tbr, which has
    // neither a type nor a data file name, still loads: both come from first.tbr, as does the
    // hotspot of 7.
    list.Clear();
    ASSERT_TRUE(list.LoadTextBrush("second.tbr"));
    EXPECT_EQ(list.brushes[0].hotspotX, 7u);
    EXPECT_EQ(list.brushes[0].description, "second");
    EXPECT_EQ(list.brushes[0].brushFileName, "second.tbr");
}

TEST_F(TextBrushLoad, EmptyFileRepeatsTheLastBrushOrFailsOnItsType)
{
    WriteWholeFile("empty.tbr", "");
    // A new list has no earlier type to fall back on. Parsing itself succeeds, as the log says,
    // and the load fails afterwards on the type. This failure goes to standard error too, unlike
    // an unrecognised key, which is only logged.
    c_PaintBrushList fresh;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fresh.LoadTextBrush("empty.tbr"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error parsing text based brush file\n");
    EXPECT_EQ(fresh.Count(), 0u);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Finished Parsing the text brush file",
                              "An error occurred parsing text based brush file : empty.tbr",
                          }));

    SavePng(MakeTestPicture(), "pic.png");
    WriteWholeFile("b.tbr", ImageBrushText("pic.png"));
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("b.tbr"));
    // With a brush already loaded, the empty file changes no key, so the same brush is added a
    // second time under the new file name.
    ASSERT_TRUE(list.LoadTextBrush("empty.tbr"));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.brushes[1].description, "Test brush");
    EXPECT_EQ(list.brushes[1].brushFileName, "empty.tbr");
}

TEST_F(TextBrushLoad, KeyWithoutSpaceRunsIntoTheNextLine)
{
    SavePng(MakeTestPicture(), "pic.png");
    // A key extends to the next space, not to the end of its line. Without a space after
    // [RESERVED], the newline and [DATA_FILENAME] become part of the key, which is then
    // unrecognised.
    WriteWholeFile("inside.tbr", "[TYPE] 1\n[RESERVED]\n[DATA_FILENAME] pic.png\n");
    // Here no space follows [RESERVED] before the file ends, so there is no complete key and the
    // leftover text is ignored.
    WriteWholeFile("last.tbr", "[TYPE] 1\n[DATA_FILENAME] pic.png\n[RESERVED]\n");
    c_PaintBrushList list;
    EXPECT_FALSE(list.LoadTextBrush("inside.tbr"));
    // The logged key contains a newline, so the raw log is searched instead of the separate lines
    // from LogLines.
    EXPECT_NE(ReadWholeFile("paintbrush.log").find("** UNRECKOGNISED KEY ** : [RESERVED]\n[DATA_FILENAME] \t VALUE : pic.png\n"),
              std::string::npos);
    EXPECT_TRUE(list.LoadTextBrush("last.tbr"));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(TextBrushLoad, UnrecognisedKeyFailsAndResetsTheScratchBrush)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    // The first line is valid, so 9 reaches the scratch brush before [TYPE]=1 is rejected. The
    // zero hotspot below therefore shows a reset, not a value that was never set. The third line
    // leaves no trace in the log because parsing stops at the bad key.
    WriteWholeFile("bad.tbr", "[HOTSPOT_X] 9\n[TYPE]=1 x\n[TYPE] 1\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.LoadTextBrush("bad.tbr"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.scratchBrush.hotspotX, 0u);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Parsed KEY : [HOTSPOT_X] \t VALUE : 9",
                              "** UNRECKOGNISED KEY ** : [TYPE]=1 \t VALUE : x",
                              "Failed to parse text brush file bad.tbr",
                          }));
}

TEST_F(TextBrushLoad, InvalidNumbersFailTheLoad)
{
    struct Case
    {
        std::string line;
        std::string logLine;
    };
    // Besides text without digits, this covers values just outside the signed 32-bit range, one
    // far beyond it, and a sign separated from its digit. The last line of each file is the bad
    // one, so the type and data file name have already been parsed when the load fails.
    const Case cases[] = {
        {"[TYPE] abc", "Invalid number for key [TYPE] : abc"},
        {"[TYPE] ", "Invalid number for key [TYPE] : "},
        {"[IMAGESIZE_X] 2147483648", "Invalid number for key [IMAGESIZE_X] : 2147483648"},
        {"[IMAGESIZE_Y] -2147483649", "Invalid number for key [IMAGESIZE_Y] : -2147483649"},
        {"[HOTSPOT_X] 99999999999999999999999", "Invalid number for key [HOTSPOT_X] : 99999999999999999999999"},
        {"[HOTSPOT_Y] - 4", "Invalid number for key [HOTSPOT_Y] : - 4"},
    };
    SavePng(MakeTestPicture(), "pic.png");
    for (const Case& testCase : cases)
    {
        c_PaintBrushList list;
        list.Add(MakeBuiltInBrush());
        // Puts a nonzero hotspot in the scratch brush first, so that the check for 0 after the
        // failed load proves it was reset.
        ASSERT_TRUE(list.ParseKey("[HOTSPOT_X]", "3"));
        WriteWholeFile("bad.tbr", "[TYPE] 1\n[DATA_FILENAME] pic.png\n" + testCase.line + "\n");
        EXPECT_FALSE(list.LoadTextBrush("bad.tbr")) << testCase.line;
        EXPECT_EQ(list.Count(), 1u) << testCase.line;
        EXPECT_EQ(list.scratchBrush.type, 0) << testCase.line;
        EXPECT_EQ(list.scratchBrush.hotspotX, 0u) << testCase.line;
        const std::vector<std::string> log = LogLines();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], testCase.logLine);
        EXPECT_EQ(log.back(), "Failed to parse text brush file bad.tbr");
    }
    // The limits themselves fit.
    c_PaintBrushList list;
    // The range is that of a signed 32-bit integer although the fields are unsigned. The lower
    // limit is stored wrapped: 4294967296 - 2147483648 = 2147483648.
    EXPECT_TRUE(list.ParseKey("[IMAGESIZE_X]", "2147483647"));
    EXPECT_TRUE(list.ParseKey("[IMAGESIZE_Y]", "-2147483648"));
    EXPECT_EQ(list.scratchBrush.imageSizeY, 2147483648u);
}

TEST_F(TextBrushLoad, UnopenableFileIsReportedInLogAndOnStandardError)
{
    // A directory exists but cannot be read as a brush file. It must give the same message as a
    // missing file instead of being parsed as an empty one.
    std::filesystem::create_directory("folder.tbr");
    for (const std::string path : {"missing.tbr", "folder.tbr"})
    {
        c_PaintBrushList list;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.LoadTextBrush(path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening the text based brush file  : " + path + "\n");
        EXPECT_EQ(LogLines(), std::vector<std::string>{"An error occurred opening the text based brush file : " + path});
        EXPECT_EQ(list.Count(), 0u);
    }
}

TEST_F(TextBrushLoad, UnreadableImageFailsWithoutAMessageOfItsOwn)
{
    // The length of 18 is the eight-byte PNG signature plus ten bytes of text. The file looks like
    // a PNG at its start, so the failure comes from decoding what follows.
    WriteWholeFile("garbage.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    for (const std::string data : {"missing.png", "garbage.png", ""})
    {
        WriteWholeFile("b.tbr", ImageBrushText(data));
        c_PaintBrushList list;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list.LoadTextBrush("b.tbr")) << data;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("text based brush"), std::string::npos) << errors;
        EXPECT_EQ(list.Count(), 0u);
        // The text was parsed in full and the picture failed afterwards, without adding a line to
        // the log.
        EXPECT_EQ(LogLines().back(), "Finished Parsing the text brush file");
    }
}

// wxWidgets would allocate what the header claims (10 GB here) before it
// found that the file holds almost nothing.
TEST_F(TextBrushLoad, ImageClaimingMoreThanItsFileHoldsIsRefusedBeforeDecoding)
{
    ASSERT_TRUE(c_BlackPngWriter::Write("huge.png", 60000, 60000, 1));
    WriteWholeFile("b.tbr", ImageBrushText("huge.png"));
    c_PaintBrushList list;
    // The refusal is reported through wxWidgets' log, not paintbrush.log, so it is captured here.
    // Comparing the whole text also shows that no decoder message follows it.
    c_CapturedWxLog log;
    EXPECT_FALSE(list.LoadTextBrush("b.tbr"));
    EXPECT_EQ(log.Text(), "Can't load image from file 'huge.png': the file is too short to hold the 60000 x 60000 "
                          "pixels its header gives.\n");
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(TextBrushLoad, HostileFilesFailCleanly)
{
    std::string garbage;
    // A repeatable byte pattern: the sequence runs through the values 0 to 250 and repeats after
    // 251 bytes. The largest product, 65535 * 7919, still fits in an int.
    for (int i = 0; i < 65536; ++i)
        garbage.push_back(static_cast<char>((i * 7919) % 251));
    const std::string longLine = "[DESCRIPTION] " + std::string(1 << 20, 'x') + "\n";
    const std::string longKey(1 << 20, 'k');

    c_PaintBrushList list;
    WriteWholeFile("garbage.tbr", garbage);
    EXPECT_FALSE(list.LoadTextBrush("garbage.tbr"));
    WriteWholeFile("longkey.tbr", longKey + " v\n");
    EXPECT_FALSE(list.LoadTextBrush("longkey.tbr"));
    EXPECT_EQ(list.Count(), 0u);

    // A long value is simply a long description.
    SavePng(MakeTestPicture(), "pic.png");
    // The long line comes after the description from ImageBrushText and replaces it, so the length
    // below is exactly 1 << 20.
    WriteWholeFile("long.tbr", ImageBrushText("pic.png") + longLine);
    ASSERT_TRUE(list.LoadTextBrush("long.tbr"));
    EXPECT_EQ(list.brushes[0].description.length(), 1u << 20);
}

TEST_F(TextBrushKeys, ParseKeyTakesExactlyTheEightKeys)
{
    c_PaintBrushList list;
    EXPECT_TRUE(list.ParseKey("[DESCRIPTION]", "d"));
    EXPECT_TRUE(list.ParseKey("[TYPE]", "2"));
    EXPECT_TRUE(list.ParseKey("[DATA_FILENAME]", "f"));
    EXPECT_TRUE(list.ParseKey("[IMAGESIZE_X]", "1"));
    EXPECT_TRUE(list.ParseKey("[IMAGESIZE_Y]", "2"));
    EXPECT_TRUE(list.ParseKey("[HOTSPOT_X]", "3"));
    EXPECT_TRUE(list.ParseKey("[HOTSPOT_Y]", "4"));
    EXPECT_TRUE(list.ParseKey("[RESERVED]", "r"));
    const c_PaintBrush before = list.scratchBrush;
    // Keys must match exactly, brackets and letter case included, with no surrounding space or
    // trailing character.
    for (const std::string key : {"[type]", "TYPE", "[TYPE]=", " [TYPE]", "[TYPE] ", "", "[IMAGESIZE_Z]"})
        EXPECT_FALSE(list.ParseKey(key, "5")) << key;
    // A rejected number leaves the type at 2. ParseKey on its own does not reset the scratch
    // brush; a failed LoadTextBrush does.
    EXPECT_FALSE(list.ParseKey("[TYPE]", "five"));
    EXPECT_EQ(list.scratchBrush.type, before.type);
    EXPECT_EQ(list.scratchBrush.imageSizeX, 1u);
    EXPECT_EQ(list.scratchBrush.hotspotY, 4u);
    EXPECT_EQ(list.scratchBrush.description, "d");
    EXPECT_EQ(list.scratchBrush.dataFileName, "f");
    EXPECT_EQ(list.scratchBrush.reserved, "r");
}

// ---- Saving ----

TEST_F(TextBrushSave, BuiltInBrushGetsAGeneratedImageFile)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    ASSERT_TRUE(list.SaveTextBrush("square.tbr", 0));
    // The picture is named after the text file with .tbr replaced by .PNG. The space after
    // [RESERVED] is written even though the value is empty, because a key without it would run
    // into whatever follows.
    EXPECT_EQ(ReadWholeFile("square.tbr"), "[DESCRIPTION] 16 x 16 Pixel Solid Colour\n"
                                           "[TYPE] 1\n"
                                           "[DATA_FILENAME] square.PNG\n"
                                           "[IMAGESIZE_X] 64\n"
                                           "[IMAGESIZE_Y] 64\n"
                                           "[HOTSPOT_X] 32\n"
                                           "[HOTSPOT_Y] 32\n"
                                           "[RESERVED] \n");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Generated Data File Name : square.PNG",
                              "Saved Text Brush File square.tbr",
                              "Sucessfully Saved Image File square.PNG",
                          }));
    EXPECT_EQ(list.brushes[0].brushFileName, "square.tbr");
    EXPECT_EQ(list.brushes[0].dataFileName, "square.PNG");
    // The PNG signature has the letters PNG at offsets 1 to 3, after one non-letter byte.
    EXPECT_EQ(ReadWholeFile("square.PNG").substr(1, 3), "PNG");

    // Loading appends, so the saved brush stays at index 0 and the reloaded one is at index 1.
    ASSERT_TRUE(list.LoadTextBrush("square.tbr"));
    const c_PaintBrush& loaded = list.brushes[1];
    EXPECT_EQ(loaded.description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(loaded.hotspotX, 32u);
    ASSERT_TRUE(loaded.image.IsOk());
    EXPECT_TRUE(IsWhite(loaded.image, 24, 24));
    EXPECT_TRUE(IsBlack(loaded.image, 23, 23));
    // No temporary file is left beside the saved ones.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3);
}

TEST_F(TextBrushSave, LoadedBrushRoundTripsThroughItsOwnDataFile)
{
    SavePng(MakeTestPicture(), "pic.png");
    WriteWholeFile("b.tbr", "[DESCRIPTION] two  spaces \n[TYPE]  1\n[DATA_FILENAME] pic.png\n"
                            "[IMAGESIZE_X] 4\n[IMAGESIZE_Y] 2\n[HOTSPOT_X] 3\n[HOTSPOT_Y] 0\n[RESERVED] a b\n");
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("b.tbr"));
    // The brush already names pic.png, so no name is generated and the picture it was loaded from
    // is written again. The doubled space before the type comes out single, since it was read as a
    // number, while the description keeps its spaces.
    ASSERT_TRUE(list.SaveTextBrush("copy.tbr", 0));
    EXPECT_EQ(ReadWholeFile("copy.tbr"), "[DESCRIPTION] two  spaces \n[TYPE] 1\n[DATA_FILENAME] pic.png\n"
                                         "[IMAGESIZE_X] 4\n[IMAGESIZE_Y] 2\n[HOTSPOT_X] 3\n"
                                         "[HOTSPOT_Y] 0\n[RESERVED] a b\n");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Saved Text Brush File copy.tbr",
                              "Sucessfully Saved Image File pic.png",
                          }));
    EXPECT_EQ(list.brushes[0].brushFileName, "copy.tbr");

    ASSERT_TRUE(list.LoadTextBrush("copy.tbr"));
    const c_PaintBrush& first = list.brushes[0];
    const c_PaintBrush& second = list.brushes[1];
    EXPECT_EQ(second.description, first.description);
    EXPECT_EQ(second.hotspotX, first.hotspotX);
    EXPECT_EQ(second.reserved, first.reserved);
    ASSERT_TRUE(second.image.IsOk());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(IsWhite(second.image, x, y), IsWhite(first.image, x, y)) << x << "," << y;
}

TEST_F(TextBrushSave, NegativeSizesAreWrittenAsUnsigned)
{
    SavePng(MakeTestPicture(), "pic.png");
    // These wrap on loading and are written in that form: -5 as 4294967291 and -1 as 4294967295.
    WriteWholeFile("b.tbr", "[TYPE] 1\n[DATA_FILENAME] pic.png\n[HOTSPOT_X] -5\n[IMAGESIZE_Y] -1\n");
    c_PaintBrushList list;
    ASSERT_TRUE(list.LoadTextBrush("b.tbr"));
    ASSERT_TRUE(list.SaveTextBrush("copy.tbr", 0));
    const std::string saved = ReadWholeFile("copy.tbr");
    EXPECT_NE(saved.find("\n[HOTSPOT_X] 4294967291\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n[IMAGESIZE_Y] 4294967295\n"), std::string::npos) << saved;
}

TEST_F(TextBrushSave, RefusedRequestsWriteNothing)
{
    struct Case
    {
        std::string path;
        std::uint32_t index;
        std::int32_t type;
        std::vector<std::string> log;
    };
    // Covers an empty path, an index equal to the number of brushes, and types on either side of
    // the two that can be saved. The brush's file name must stay empty, so a refused request
    // changes neither the disk nor the list.
    const Case cases[] = {
        {"", 0, 1, {"Filename Passed was empty"}},
        {"b.tbr", 1, 1,
         {"The index passed was out of bounds of the brush type at index was invalid", "Index Passed : 1"}},
        {"b.tbr", 0, 3, {"The data for the brush type at index [0] was invalid", "Type : 3"}},
        {"b.tbr", 0, -1, {"The data for the brush type at index [0] was invalid", "Type : -1"}},
        {"b.tbr", 0, 0, {"The data for the brush type at index [0] was invalid", "Type : 0"}},
    };
    for (const Case& testCase : cases)
    {
        c_PaintBrushList list;
        list.Add(MakeBuiltInBrush());
        list.brushes[0].type = testCase.type;
        EXPECT_FALSE(list.SaveTextBrush(testCase.path, testCase.index));
        EXPECT_EQ(LogLines(), testCase.log);
        EXPECT_FALSE(FileExists("b.tbr"));
        EXPECT_TRUE(list.brushes[0].brushFileName.empty());
    }
}

TEST_F(TextBrushSave, GeneratedNameNeedsTheTbrExtension)
{
    c_PaintBrushList list;
    c_PaintBrush pointBrush;
    pointBrush.type = BRUSH_TYPE_POINTS;
    pointBrush.description = "d";
    list.Add(pointBrush);
    list.Add(MakeBuiltInBrush());

    EXPECT_FALSE(list.SaveTextBrush("disc.txt", 0));
    // The text file is written up to the point where the name is needed, then ends in an error
    // line. It records type 2 while the brush in the list has already become an image brush, and
    // the brush takes the file name although the save failed.
    EXPECT_EQ(ReadWholeFile("disc.txt"), "[DESCRIPTION] d\n[TYPE] 2\nERROR GENERATING DATA FILE NAME\n");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error Generating Data File Name : disc.txt"});
    EXPECT_EQ(list.brushes[0].type, BRUSH_TYPE_IMAGE);
    EXPECT_EQ(list.brushes[0].brushFileName, "disc.txt");
    // Loading it fails because ERROR, the text before the next space, is not a known key.
    EXPECT_FALSE(list.LoadTextBrush("disc.txt"));
    EXPECT_TRUE(LogHas("Failed to parse text brush file disc.txt"));

    std::filesystem::create_directory("Brushes.d");
    // The extension matches in any letter case, the folder stays part of the generated name, and
    // the dot in the folder's name is not mistaken for the extension.
    ASSERT_TRUE(list.SaveTextBrush("Brushes.d/Disc.TbR", 1));
    EXPECT_EQ(list.brushes[1].dataFileName, "Brushes.d/Disc.PNG");
    EXPECT_TRUE(FileExists("Brushes.d/Disc.PNG"));
}

TEST_F(TextBrushSave, PointBrushWithoutDataFileBecomesAnImageBrushWithoutPicture)
{
    c_PaintBrushList list;
    c_PaintBrush pointBrush;
    // The default brush has no picture, so after the change of type there is nothing to write to
    // p.PNG. Unlike the failed name in disc.txt, this failure leaves no text file either.
    pointBrush.type = BRUSH_TYPE_POINTS;
    list.Add(pointBrush);
    EXPECT_FALSE(list.SaveTextBrush("p.tbr", 0));
    EXPECT_EQ(list.brushes[0].type, BRUSH_TYPE_IMAGE);
    const std::vector<std::string> log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "Error Saving Image File p.PNG");
    EXPECT_FALSE(FileExists("p.PNG"));
    EXPECT_FALSE(FileExists("p.tbr"));
}

TEST_F(TextBrushSave, ImageThatCannotBeWrittenIsReported)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    // The format is chosen from the extension, and no image format belongs to this one. The second
    // half uses a valid extension in a folder that does not exist, which fails with the same
    // message.
    list.brushes[0].dataFileName = "brush.unknownformat";
    EXPECT_FALSE(list.SaveTextBrush("b.tbr", 0));
    EXPECT_TRUE(LogHas("Error Saving Image File brush.unknownformat"));
    EXPECT_FALSE(FileExists("brush.unknownformat"));

    list.brushes[0].dataFileName = "no_such_folder/brush.png";
    EXPECT_FALSE(list.SaveTextBrush("b.tbr", 0));
    EXPECT_TRUE(LogHas("Error Saving Image File no_such_folder/brush.png"));
}

TEST_F(TextBrushSave, ImageFormatFollowsTheExtension)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    list.brushes[0].dataFileName = "brush.bmp";
    ASSERT_TRUE(list.SaveTextBrush("b.tbr", 0));
    EXPECT_EQ(ReadWholeFile("brush.bmp").substr(0, 2), "BM");
}

TEST_F(TextBrushSave, TextBrushFileThatCannotBeWrittenIsReported)
{
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(list.SaveTextBrush("no_such_folder/b.tbr", 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error opening the text based brush file  : no_such_folder/b.tbr\n");
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"An error occurred opening the text based brush file : no_such_folder/b.tbr"});

    // A folder in the way is found only when the finished file is put in place.
    std::filesystem::create_directory("taken.tbr");
    EXPECT_FALSE(list.SaveTextBrush("taken.tbr", 0));
    ASSERT_FALSE(LogLines().empty());
    // rfind from position 0 tests for a prefix. What follows the last colon is left open, since
    // the reason given there is not fixed by this test.
    EXPECT_EQ(LogLines().back().rfind("An error occurred writing the text based brush file : taken.tbr : ", 0), 0u);
    // The picture must not be left behind when its text file cannot be put in place.
    EXPECT_FALSE(FileExists("taken.PNG"));
}

TEST_F(TextBrushSave, ForeignFileNamedAsImageDataIsNotOverwritten)
{
    WriteWholeFile("notes.txt", "precious notes\n");
    WriteWholeFile("old.tbr", "old brush\n");
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    list.brushes[0].dataFileName = "notes.txt";
    // An existing data file is replaced only if it is a PNG image. The check comes before either
    // file is touched, so old.tbr keeps its old contents as well.
    EXPECT_FALSE(list.SaveTextBrush("old.tbr", 0));
    EXPECT_EQ(ReadWholeFile("notes.txt"), "precious notes\n");
    EXPECT_EQ(ReadWholeFile("old.tbr"), "old brush\n");
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"Refused to overwrite Data File, it is not a PNG image : notes.txt"});

    std::filesystem::create_directory("folder.png");
    list.brushes[0].dataFileName = "folder.png";
    EXPECT_FALSE(list.SaveTextBrush("b.tbr", 0));
    EXPECT_TRUE(LogHas("Refused to overwrite Data File, it is not a PNG image : folder.png"));

    // The same file in a different spelling, so comparing the two names as plain text would miss
    // it. Neither exists yet, so the match cannot depend on finding them on disk.
    list.brushes[0].dataFileName = "./same.tbr";
    EXPECT_FALSE(list.SaveTextBrush("same.tbr", 0));
    EXPECT_TRUE(LogHas("Refused to overwrite Data File, it is the text brush file itself : ./same.tbr"));
    EXPECT_FALSE(FileExists("same.tbr"));
}

TEST_F(TextBrushSave, ExistingPngIsReplaced)
{
    // A 2 x 2 picture, so a width of 64 afterwards proves that the brush's picture took its place.
    wxImage other(2, 2, true);
    SavePng(other, "old.png");
    c_PaintBrushList list;
    list.Add(MakeBuiltInBrush());
    list.brushes[0].dataFileName = "old.png";
    ASSERT_TRUE(list.SaveTextBrush("b.tbr", 0));
    wxImage written;
    ASSERT_TRUE(written.LoadFile("old.png", wxBITMAP_TYPE_PNG));
    EXPECT_EQ(written.GetWidth(), 64);
}
