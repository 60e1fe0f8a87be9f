// Files other people made: cut short at every line, with foreign line ends,
// huge lines and numbers, names that are not UTF-8, and PNGs far larger than
// any map. Each load gives its format's result or message and changes no
// file but its log.
#include "BlackPngFile.h"
#include "BrushFileFixture.h"
#include "FolderSnapshot.h"
#include "common/MapSizes.h"
#include "png/PngCodec.h"
#include "palette/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

namespace
{
using HostileFiles = BrushFileTest;

const std::string kPaletteLog = "palette.log";
const std::string kBrushLog = "paintbrush.log";

// The C library's locale decides the narrow encoding of names and paths.
class c_ScopedLocale
{
public:
    explicit c_ScopedLocale(const char* name)
        : m_Previous(std::setlocale(LC_ALL, nullptr))
    {
        m_Ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~c_ScopedLocale() { std::setlocale(LC_ALL, m_Previous.c_str()); }
    bool Ok() const { return m_Ok; }

private:
    std::string m_Previous;
    bool m_Ok = false;
};

struct c_Cut
{
    std::string label;
    std::string text;
    std::size_t wholeLines;
    bool halfLine; // the line after the whole ones is there in part
};

// The text cut after each whole line, with and without that line's end, and
// in the middle of the line that follows.
std::vector<c_Cut> CutsAtEveryLine(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    std::vector<c_Cut> cuts;
    std::string whole;
    for (std::size_t k = 0; k <= lines.size(); ++k)
    {
        const std::string count = std::to_string(k) + " lines";
        cuts.push_back({count, whole, k, false});
        if (k > 0)
            cuts.push_back({count + " without the last line end", whole.substr(0, whole.size() - 1), k, false});
        if (k < lines.size())
        {
            cuts.push_back({count + " and half a line", whole + lines[k].substr(0, lines[k].size() / 2), k, true});
            whole += lines[k];
        }
    }
    return cuts;
}

std::string LastLine(const std::string& path)
{
    std::string text = ReadWholeFile(path);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

std::vector<std::string> Names(const c_Palette& palette)
{
    std::vector<std::string> names;
    for (const c_PaletteEntry& entry : palette.entries)
        names.push_back(entry.name.utf8_string());
    return names;
}

// Loads a palette file and checks what every load must give: the result and
// the error flag agree, a failure leaves no entry, the log ends with the
// outcome, and no file but the log changes.
bool LoadPalette(const std::string& path, c_Palette& palette)
{
    const c_FolderSnapshot before = SnapshotFolder(".");
    const bool failed = palette.Load(path);
    EXPECT_EQ(failed, palette.error);
    if (failed)
    {
        EXPECT_EQ(palette.Count(), 0u);
    }
    EXPECT_EQ(LastLine(kPaletteLog), (failed ? "Error Opening / Reading Palette File : " : "Sucessfully Read File : ") + path);
    EXPECT_EQ(ChangedFiles(before, SnapshotFolder("."), {kPaletteLog}), "");
    return !failed;
}

// The same for a text brush file loaded into a fresh list. A load fails with
// one of the brush log's messages, or, for an unreadable picture, with none
// after the parse.
bool LoadBrush(const std::string& path, c_PaintBrushList& list)
{
    const c_FolderSnapshot before = SnapshotFolder(".");
    testing::internal::CaptureStderr();
    const bool loaded = list.LoadTextBrush(path);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.Count(), loaded ? 1u : 0u);
    if (!loaded)
    {
        const std::string last = LastLine(kBrushLog);
        EXPECT_TRUE(last == "Failed to parse text brush file " + path
                    || last == "An error occurred parsing text based brush file : " + path
                    || last == "Finished Parsing the text brush file"
                    || last.rfind("An error occurred reading the brush point data", 0) == 0)
            << last;
    }
    EXPECT_EQ(ChangedFiles(before, SnapshotFolder("."), {kBrushLog}), "");
    return loaded;
}

void WritePicture(const std::string& path)
{
    ASSERT_TRUE(MakeTestPicture().SaveFile("picture.tmp", wxBITMAP_TYPE_PNG));
    std::filesystem::rename("picture.tmp", path);
}
}

TEST_F(HostileFiles, PaletteCutAtEveryLineKeepsWholeEntriesOrNone)
{
    const std::string file = "Forest\n10\n64\n20\nDesert\n255\n228\n119\nSnow\n250\n251\n252\n";
    const std::vector<std::string> names = {"Forest", "Desert", "Snow"};
    for (const c_Cut& cut : CutsAtEveryLine(file))
    {
        SCOPED_TRACE(cut.label);
        WriteWholeFile("cut.pal", cut.text);
        // Half a number is still a number, so only the count of lines with
        // something in them decides.
        const std::size_t lines = cut.wholeLines + (cut.halfLine ? 1 : 0);
        c_Palette palette;
        EXPECT_EQ(LoadPalette("cut.pal", palette), lines % 4 == 0);
        if (lines % 4 == 0)
        {
            EXPECT_EQ(Names(palette), std::vector<std::string>(names.begin(), names.begin() + lines / 4));
        }
    }
}

TEST_F(HostileFiles, PaletteLineEndsHugeLinesAndNumbers)
{
    const struct
    {
        const char* label;
        std::string text;
        std::vector<std::string> names; // loaded entries; none for a failed load
        bool loads;
    } cases[] = {
        // Without a line feed the file is one name line and nothing else.
        {"CR line ends", "Forest\r10\r64\r20\r", {}, false},
        // Twice converted: every carriage return belongs to the line end, and
        // a line of them alone is the empty line that ends the palette.
        {"CR CR LF line ends", "Forest\r\r\n10\r\r\n64\r\r\n20\r\r\n\r\r\nSnow\r\r\n1\r\r\n2\r\r\n3\r\r\n", {"Forest"}, true},
        {"name of a carriage return before a NUL", std::string("Forest\n10\n64\n20\n\r") + '\0' + "Snow\n1\n2\n3\n",
         {"Forest"}, true},
        {"component of a million digits", "Forest\n" + std::string(1 << 20, '9') + "\n64\n20\n", {}, false},
        {"component after a million blanks", "Forest\n" + std::string(1 << 20, ' ') + "10\n64\n20\n", {"Forest"}, true},
        {"component of 2^32", "Forest\n4294967296\n64\n20\n", {}, false},
        {"component of -2^32 - 1", "Forest\n-4294967297\n64\n20\n", {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        WriteWholeFile("hostile.pal", c.text);
        c_Palette palette;
        ASSERT_EQ(LoadPalette("hostile.pal", palette), c.loads);
        EXPECT_EQ(Names(palette), c.names);
        if (!c.loads)
            continue;
        // Whatever loads saves as a file that loads back the same.
        ASSERT_FALSE(palette.Save("saved.pal"));
        c_Palette reloaded;
        ASSERT_TRUE(LoadPalette("saved.pal", reloaded));
        EXPECT_EQ(Names(reloaded), c.names);
    }
}

TEST_F(HostileFiles, TextBrushCutAtEveryLineLoadsOnceItsTypeAndDataFileAreThere)
{
    WritePicture("pic.png");
    const std::string file = ImageBrushText("pic.png");
    for (const c_Cut& cut : CutsAtEveryLine(file))
    {
        SCOPED_TRACE(cut.label);
        WriteWholeFile("cut.tbr", cut.text);
        // The type is line 2 and the data file line 3. Half a line is a key
        // without its space, which the end of the file drops.
        c_PaintBrushList list;
        EXPECT_EQ(LoadBrush("cut.tbr", list), cut.wholeLines >= 3);
    }
}

TEST_F(HostileFiles, TextBrushLineEndsHugeLinesAndNumbers)
{
    WritePicture("pic.png");
    std::string crOnly = ImageBrushText("pic.png");
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    const struct
    {
        const char* label;
        std::string text;
        std::string lastLogLine;
    } cases[] = {
        // One line: the description runs to the end of the file and no type is set.
        {"CR line ends", crOnly, "An error occurred parsing text based brush file : hostile.tbr"},
        {"type of a million digits", "[TYPE] " + std::string(1 << 20, '1') + "\n[DATA_FILENAME] pic.png\n",
         "Failed to parse text brush file hostile.tbr"},
        {"hotspot of 2^32", "[TYPE] 1\n[DATA_FILENAME] pic.png\n[HOTSPOT_X] 4294967296\n",
         "Failed to parse text brush file hostile.tbr"},
        {"a million keys without a space", std::string(1 << 20, '\n'), "An error occurred parsing text based brush file : hostile.tbr"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        WriteWholeFile("hostile.tbr", c.text);
        c_PaintBrushList list;
        EXPECT_FALSE(LoadBrush("hostile.tbr", list));
        EXPECT_EQ(LastLine(kBrushLog), c.lastLogLine);
    }
}

TEST_F(HostileFiles, PointsCutAtEveryLineKeepTheWholePoints)
{
    const std::string file = "1,2\n10,0\n0,10\n";
    const std::vector<c_BrushPoint> points = {{1, 2}, {10, 0}, {0, 10}};
    WriteWholeFile("p.tbr", PointBrushText("pts.txt"));
    for (const c_Cut& cut : CutsAtEveryLine(file))
    {
        SCOPED_TRACE(cut.label);
        WriteWholeFile("pts.txt", cut.text);
        c_PaintBrushList list;
        ASSERT_TRUE(LoadBrush("p.tbr", list));
        // A point cut in half is dropped.
        EXPECT_EQ(list.brushes[0].points,
                  std::vector<c_BrushPoint>(points.begin(), points.begin() + cut.wholeLines));
    }
}

TEST_F(HostileFiles, PointsWithCarriageReturnLineEndsAreOneLine)
{
    // Y is read to the line feed, and only its leading number counts.
    WriteWholeFile("p.tbr", PointBrushText("pts.txt"));
    WriteWholeFile("pts.txt", "1,2\r3,4\r5,6\r");
    c_PaintBrushList list;
    ASSERT_TRUE(LoadBrush("p.tbr", list));
    EXPECT_EQ(list.brushes[0].points, (std::vector<c_BrushPoint>{{1, 2}}));
}

TEST_F(HostileFiles, PaintBarCutAtEveryLineLoadsTheWholeNames)
{
    WritePicture("pic.png");
    WriteWholeFile("one.tbr", ImageBrushText("pic.png"));
    WriteWholeFile("two.tbr", ImageBrushText("pic.png"));
    for (const c_Cut& cut : CutsAtEveryLine("one.tbr\ntwo.tbr\n"))
    {
        SCOPED_TRACE(cut.label);
        WriteWholeFile("cut.toolbar", cut.text);
        c_PaintBrushList list;
        const c_FolderSnapshot before = SnapshotFolder(".");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(list.LoadPaintBar("cut.toolbar"));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(list.Count(), cut.wholeLines);
        // Half a name names no file, and says so.
        EXPECT_EQ(errors.find("Error loading a brush : ") != std::string::npos, cut.halfLine) << errors;
        EXPECT_EQ(ChangedFiles(before, SnapshotFolder("."), {kBrushLog}), "");
    }

    // Without line feeds the bar is one line that names no file.
    WriteWholeFile("cr.toolbar", "one.tbr\rtwo.tbr\r");
    c_PaintBrushList list;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(list.LoadPaintBar("cr.toolbar"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading a brush : one.tbr\rtwo.tbr\n"), std::string::npos);
    EXPECT_EQ(list.Count(), 0u);
}

// File names inside the brush files are bytes: whatever the locale makes of
// them, the brush loads its own data file and is written back under the
// very same names.
TEST_F(HostileFiles, NamesThatAreNotUtf8NameTheSameFilesWhenWrittenBack)
{
    for (const char* localeName : {"C", "C.UTF-8"})
    {
        SCOPED_TRACE(localeName);
        c_ScopedLocale locale(localeName);
        if (!locale.Ok())
            continue;
        const std::string points = "pts\xfe.txt";
        const std::string picture = "pic\xe4\xc3\xbc.png"; // Latin-1 and UTF-8 together
        const std::string pointBrush = "p\xe5.tbr";
        const std::string imageBrush = "i\xf6.tbr";
        WriteWholeFile(points, "1,2\n");
        WritePicture(picture);
        WriteWholeFile(pointBrush, PointBrushText(points));
        WriteWholeFile(imageBrush, ImageBrushText(picture));
        WriteWholeFile("bar\xff.toolbar", pointBrush + "\n" + imageBrush + "\n");

        c_PaintBrushList list;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(list.LoadPaintBar("bar\xff.toolbar"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(list.Count(), 2u);
        EXPECT_EQ(list.brushes[0].points, (std::vector<c_BrushPoint>{{1, 2}}));
        EXPECT_TRUE(list.brushes[1].image.IsOk());
        EXPECT_TRUE(LogHas("Finished Parsing the text brush file"));

        std::string error;
        ASSERT_TRUE(list.SavePaintBar("saved.toolbar", error)) << error;
        EXPECT_EQ(ReadWholeFile("saved.toolbar"), pointBrush + "\n" + imageBrush + "\n\n");
        ASSERT_TRUE(list.SaveTextBrush("copy\xe9.tbr", 0));
        EXPECT_NE(ReadWholeFile("copy\xe9.tbr").find("\n[DATA_FILENAME] " + points + "\n"), std::string::npos);
        EXPECT_EQ(ReadWholeFile(points), "1,2\n");
        EXPECT_TRUE(LogHas("Saved Text Brush File copy\xe9.tbr"));

        // A brush without a data file gets one named from the same bytes.
        list.Add(MakeBuiltInBrush());
        ASSERT_TRUE(list.SaveTextBrush("g\xe9.tbr", 2));
        EXPECT_TRUE(FileExists("g\xe9.PNG"));
        c_PaintBrushList reloaded;
        ASSERT_TRUE(reloaded.LoadTextBrush("g\xe9.tbr"));
        EXPECT_EQ(reloaded.brushes[0].image.GetWidth(), 64);
    }
}

namespace
{
// What the program does with a PNG the user opens as a map: the size from
// the header alone, and a decode only when that size is a standard one.
struct c_MapOpen
{
    bool sized = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool decoded = false;
    wxImage image;
    std::string error;
};

c_MapOpen OpenAsMap(const std::string& path)
{
    c_MapOpen open;
    open.sized = ReadPngSize(path, open.width, open.height);
    if (open.sized && IsStandardMapSize(open.width, open.height))
        open.decoded = DecodePngOfSize(path, open.width, open.height, open.image, open.error);
    return open;
}
}

TEST(HostileMaps, OnlyStandardSizesAreDecodedAndAFileCutShortFailsThere)
{
    TempDir dir;
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("4096.png"), 4096, 4096));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("26000.png"), 26000, 26000));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("18432.png"), 18432, 18432));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("4096x2048.png"), 4096, 2048));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("60000-claim.png"), 60000, 60000, 16));
    ASSERT_TRUE(c_BlackPngWriter::Write(dir.File("16384-claim.png"), 16384, 16384, 16));
    const std::string whole = ReadWholeFile(dir.File("4096.png"));
    WriteWholeFile(dir.File("4096-cut.png"), whole.substr(0, whole.size() / 2));
    WriteWholeFile(dir.File("4096-header-only.png"), whole.substr(0, 33));

    const struct
    {
        const char* name;
        std::uint32_t side; // from the header; 0 when it is not a standard size
        bool opens;
    } cases[] = {
        {"4096.png", 4096, true},
        // Refused by the header: nothing is decoded.
        {"26000.png", 0, false},
        {"18432.png", 0, false},
        {"4096x2048.png", 0, false},
        {"60000-claim.png", 0, false},
        // Standard by the header, but the file holds far less.
        {"16384-claim.png", 16384, false},
        {"4096-cut.png", 4096, false},
        {"4096-header-only.png", 4096, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const c_FolderSnapshot before = SnapshotFolder(dir.Path());
        const c_MapOpen open = OpenAsMap(dir.File(c.name));
        EXPECT_TRUE(open.sized);
        EXPECT_EQ(IsStandardMapSize(open.width, open.height) ? open.width : 0, c.side);
        EXPECT_EQ(open.decoded, c.opens);
        EXPECT_EQ(open.image.IsOk(), c.opens);
        EXPECT_EQ(ChangedFiles(before, SnapshotFolder(dir.Path())), "");
    }

    const c_MapOpen map = OpenAsMap(dir.File("4096.png"));
    ASSERT_TRUE(map.image.IsOk());
    const unsigned char* pixels = map.image.GetData();
    EXPECT_TRUE(std::all_of(pixels, pixels + std::size_t(4096) * 4096 * 3, [](unsigned char v) { return v == 0; }));
}
