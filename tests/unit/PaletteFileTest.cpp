/*
 * Checks how c_Palette reads and writes its text file, which has four lines per entry: name, red,
 * green, blue. Each test runs in its own temporary folder, made the working directory, so that
 * in.pal, out.pal and palette.log can be plain relative names. Load and Save return true on
 * failure and leave the same answer in palette.error. Load also rewrites palette.log, and the
 * tests compare that log text exactly, while Save leaves it alone. The later tests cover locales,
 * which affect how names and paths are encoded, and saves that must not damage an existing file.
 */
#include "palette/Palette.h"
#include "support/TempDir.h"

#include "FifoWithoutWriter.h"
#include "SaveFailureConditions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
// The two result lines below contain this path, so a test that loads another path has to build its
// own expected line.
const std::string kLoadPath = "in.pal";
const std::string kSucceeded = "Sucessfully Read File : in.pal\n";
const std::string kFailed = "Error Opening / Reading Palette File : in.pal\n";
const std::string kEmptyLine = "Read an empty line\n";

// Index is the entry's position in the palette being loaded, so it starts again at 0 with each
// load.
std::string AddedLine(unsigned index, const std::string& name, int red, int green, int blue)
{
    return "Added Palette Entry [" + std::to_string(index) + "] \t" + name + " \tRED : "
        + std::to_string(red) + " \tGREEN : " + std::to_string(green) + " \tBLUE : "
        + std::to_string(blue) + "\n";
}

struct EntryRgb
{
    int red, green, blue;
    bool operator==(const EntryRgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// Names are compared as UTF-8 bytes, which keeps the result independent of the locale a test has
// set.
std::vector<std::string> EntryNames(const c_Palette& palette)
{
    std::vector<std::string> names;
    for (const auto& entry : palette.entries)
        names.push_back(entry.name.utf8_string());
    return names;
}

// Reads the channels back as plain ints, so a mismatch shows up per channel value and not as a
// difference between wxColour objects.
std::vector<EntryRgb> Colours(const c_Palette& palette)
{
    std::vector<EntryRgb> colours;
    for (const auto& entry : palette.entries)
        colours.push_back({entry.colour.Red(), entry.colour.Green(), entry.colour.Blue()});
    return colours;
}

// The C library's locale decides the narrow encoding of names and paths.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name)
        : m_Previous(std::setlocale(LC_ALL, nullptr))
    {
        // A null result means the locale is not installed and the old one is still in force; tests
        // that depend on it must ask Ok() first.
        m_Ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_Previous.c_str()); }
    bool Ok() const { return m_Ok; }

private:
    std::string m_Previous;
    bool m_Ok = false;
};

class PaletteFile : public ::testing::Test
{
protected:
    bool LoadText(const std::string& contents)
    {
        // Load takes a path and not text, so the contents go through a real file, byte for byte
        // including NULs.
        WriteWholeFile(kLoadPath, contents);
        return palette.Load(kLoadPath);
    }

    static std::string Log() { return ReadWholeFile("palette.log"); }

    // A failed load has to show in three ways: the returned flag, the error member and a palette
    // with no entries, not even the Black one it started with.
    void ExpectFailedLoad(bool result)
    {
        EXPECT_TRUE(result);
        EXPECT_TRUE(palette.error);
        EXPECT_EQ(palette.Count(), 0u);
    }

    // Nothing but the target may be left in the folder.
    std::size_t FilesInFolder() const
    {
        // The empty braces become a default-constructed directory_iterator, which is the end
        // marker. Subfolders count as one item and are not entered.
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
    }

    // Order matters: workingDir is built from dir's path, and since members are destroyed in
    // reverse order, the working directory is given up before the folder object goes.
    TempDir dir;
    ScopedWorkingDir workingDir{dir.Path()};
    c_Palette palette;
};
}

TEST_F(PaletteFile, LoadsAnEntryAndLogsEachStep)
{
    EXPECT_FALSE(LoadText("Forest\n0\n64\n0\n"));
    EXPECT_FALSE(palette.error);
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Forest"});
    EXPECT_EQ(Colours(palette), (std::vector<EntryRgb>{{0, 64, 0}}));
    // After the last line feed the loader looks for another name and finds an empty one. That is
    // the normal end of a palette, so the empty line is logged and the load still succeeds.
    EXPECT_EQ(Log(), AddedLine(0, "Forest", 0, 64, 0) + kEmptyLine + kSucceeded);
}

TEST_F(PaletteFile, LineEndsDoNotChangeTheEntries)
{
    struct Case
    {
        const char* label;
        std::string contents;
        // True where the contents end with a line feed, because only then is an empty name line
        // read after the last entry.
        bool logsEmptyLine;
    };
    const Case cases[] = {
        {"no final line feed", "Forest\n0\n64\n0", false},
        {"CR LF", "Forest\r\n0\r\n64\r\n0\r\n", true},
        {"CR LF, none at the end", "Forest\r\n0\r\n64\r\n0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(LoadText(c.contents));
        EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Forest"});
        EXPECT_EQ(Colours(palette), (std::vector<EntryRgb>{{0, 64, 0}}));
        EXPECT_EQ(Log(), AddedLine(0, "Forest", 0, 64, 0) + (c.logsEmptyLine ? kEmptyLine : "")
                      + kSucceeded);
    }
}

TEST_F(PaletteFile, EmptyFileIsAnEmptyPalette)
{
    EXPECT_FALSE(LoadText(""));
    EXPECT_FALSE(palette.error);
    EXPECT_EQ(palette.Count(), 0u);
    // An empty file also counts as an empty name line, unlike a file whose last component merely
    // lacks its line feed.
    EXPECT_EQ(Log(), kEmptyLine + kSucceeded);
}

TEST_F(PaletteFile, EmptyNameLineEndsThePalette)
{
    const std::string twoEntries = "Forest\n0\n64\n0\nDesert\n255\n228\n119\n";
    const std::string rest = "Snow\n255\n255\n255\n";
    // A name that starts with a NUL byte has no text and counts as empty.
    for (const std::string& emptyLine : {std::string("\n"), std::string("\r\n"), std::string("\0\n", 2)})
    {
        SCOPED_TRACE(emptyLine.size());
        EXPECT_FALSE(LoadText(twoEntries + emptyLine + rest));
        EXPECT_EQ(EntryNames(palette), (std::vector<std::string>{"Forest", "Desert"}));
        EXPECT_EQ(Log(), AddedLine(0, "Forest", 0, 64, 0) + AddedLine(1, "Desert", 255, 228, 119)
                      + kEmptyLine + kSucceeded);
    }
}

TEST_F(PaletteFile, ComponentsKeepTheirLowEightBits)
{
    // The number is parsed as a signed decimal and then cut to eight bits: 300 - 256 = 44, and -1
    // becomes 255. Leading blanks are skipped and parsing stops at the first character that is no
    // digit, so 0x1F gives 0. Both ends of the 32-bit range are still accepted.
    const std::pair<std::string, int> cases[] = {
        {"300", 44}, {"256", 0}, {"-1", 255}, {"-256", 0}, {" 7 words", 7}, {"\t+12", 12},
        {"0x1F", 0}, {"255", 255}, {"007", 7}, {"2147483647", 255}, {"-2147483648", 0},
    };
    for (const auto& [line, expected] : cases)
    {
        SCOPED_TRACE(line);
        EXPECT_FALSE(LoadText("C\n" + line + "\n1\n2\n"));
        EXPECT_EQ(Colours(palette), (std::vector<EntryRgb>{{expected, 1, 2}}));
        // The log shows the stored value, not the text of the file.
        EXPECT_EQ(Log(), AddedLine(0, "C", expected, 1, 2) + kEmptyLine + kSucceeded);
    }
}

TEST_F(PaletteFile, UnreadableEntryEmptiesThePalette)
{
    // A good entry comes first in each file, to show that a later failure also throws away what
    // was already loaded.
    const std::string goodEntry = "Forest\n0\n64\n0\n";
    // A component needs at least one digit and must fit in 32 bits; -2147483649 is one below the
    // lowest value accepted. The last four files end before their entry has all three components,
    // and such a partial entry is an error, not the end of the palette.
    const std::pair<const char*, std::string> cases[] = {
        {"letters", "Snow\nabc\n0\n0\n"},
        {"empty component", "Snow\n1\n\n0\n"},
        {"eleven nines", "Snow\n1\n2\n99999999999\n"},
        {"below the 32-bit range", "Snow\n-2147483649\n0\n0\n"},
        {"sign only", "Snow\n-\n0\n0\n"},
        {"binary component", "Snow\n\xff\xfe\n0\n0\n"},
        {"ends after the name", "Snow\n"},
        {"ends inside the name", "Snow"},
        {"ends after red", "Snow\n1\n"},
        {"ends inside green", "Snow\n1\n2"},
    };
    for (const auto& [label, badEntry] : cases)
    {
        SCOPED_TRACE(label);
        ExpectFailedLoad(LoadText(goodEntry + badEntry));
        // The lines of the entries read before the failure stay in the log.
        EXPECT_EQ(Log(), AddedLine(0, "Forest", 0, 64, 0) + kFailed);
    }
}

TEST_F(PaletteFile, MissingFileEmptiesThePalette)
{
    // Old text in the log shows that even a load that cannot open its palette starts the log
    // afresh.
    WriteWholeFile("palette.log", "lines of an earlier load\n");
    // The palette has to hold something beforehand, or finding it empty after the load would prove
    // nothing.
    ASSERT_EQ(palette.Count(), 1u);
    ExpectFailedLoad(palette.Load(kLoadPath));
    EXPECT_EQ(Log(), kFailed);
}

// A FIFO would hold the program waiting for a writer.
TEST_F(PaletteFile, FolderOrFifoIsNotAPalette)
{
    std::filesystem::create_directory("folder.pal");
    const c_FifoWithoutWriter fifo("fifo.pal");
    ASSERT_TRUE(fifo.Made());
    for (const std::string path : {"folder.pal", "fifo.pal"})
    {
        SCOPED_TRACE(path);
        // Starts as false, so a load that did not run or did not fail is caught by
        // ExpectFailedLoad.
        bool error = false;
        EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] { error = palette.Load(path); }));
        ExpectFailedLoad(error);
        EXPECT_EQ(Log(), "Error Opening / Reading Palette File : " + path + "\n");
    }
}

TEST_F(PaletteFile, EachLoadReplacesEntriesAndLog)
{
    EXPECT_FALSE(LoadText("Forest\n0\n64\n0\nDesert\n255\n228\n119\n"));
    // The second file is shorter and has no final line feed, so an entry, index or log line left
    // from the first load would show.
    EXPECT_FALSE(LoadText("Snow\n255\n255\n255"));
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Snow"});
    EXPECT_EQ(Log(), AddedLine(0, "Snow", 255, 255, 255) + kSucceeded);
}

TEST_F(PaletteFile, EqualNamesAndBlanksAreKeptAsTheyAre)
{
    // AddEntry refuses a name that is already there, but a load keeps both Snow entries, and it
    // does not trim blanks or tabs around a name.
    EXPECT_FALSE(LoadText("Snow\n1\n1\n1\nSnow\n2\n2\n2\n  Ash cloud \t\n3\n3\n3\n"));
    EXPECT_EQ(EntryNames(palette), (std::vector<std::string>{"Snow", "Snow", "  Ash cloud \t"}));
    EXPECT_EQ(Colours(palette), (std::vector<EntryRgb>{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
}

TEST_F(PaletteFile, LogCannotBeOpenedButTheLoadGoesOn)
{
    // A folder with the log's name cannot be opened for writing. The log is only a by-product, so
    // the load must still succeed.
    std::filesystem::create_directory("palette.log");
    EXPECT_FALSE(LoadText("Forest\n0\n64\n0\n"));
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Forest"});
}

TEST_F(PaletteFile, VeryLongNameIsLoaded)
{
    // A name of 1048576 characters would be cut or split by a reader with a fixed line buffer.
    const std::string name(1 << 20, 'n');
    EXPECT_FALSE(LoadText(name + "\n1\n2\n3\n"));
    ASSERT_EQ(palette.Count(), 1u);
    EXPECT_EQ(palette.entries[0].name.length(), name.size());
    EXPECT_EQ(Log(), AddedLine(0, name, 1, 2, 3) + kEmptyLine + kSucceeded);
}

TEST_F(PaletteFile, NameKeepsTheBytesBeforeANul)
{
    // The 13 bytes take in the literal's closing NUL. The file therefore ends with a line that
    // starts with NUL, which counts as an empty name and ends the palette.
    EXPECT_FALSE(LoadText(std::string("Sn\0ow\n1\n2\n3\n", 13)));
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Sn"});
}

TEST_F(PaletteFile, BinaryGarbageNeverLeavesAHalfLoadedPalette)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u})
    {
        SCOPED_TRACE(seed);
        // mt19937 gives the same sequence for a seed everywhere, so a failure can be repeated from
        // the seed in the trace.
        std::mt19937 random(seed);
        std::string garbage(64 * 1024, '\0');
        for (char& byte : garbage)
            byte = static_cast<char>(random() & 0xFF);
        const bool failed = LoadText(garbage);
        const std::string log = Log();
        // Random bytes may load or fail, and both are accepted. What has to hold is that result,
        // entries and the last log line agree.
        if (failed)
        {
            EXPECT_EQ(palette.Count(), 0u);
            EXPECT_EQ(log.substr(log.size() - kFailed.size()), kFailed);
        }
        else
        {
            EXPECT_EQ(log.substr(log.size() - kSucceeded.size()), kSucceeded);
            // An empty name ends the palette, so no stored entry can have one.
            for (const auto& entry : palette.entries)
                EXPECT_FALSE(entry.name.empty());
        }
    }
}

TEST_F(PaletteFile, GarbageNameIsKeptButGarbageComponentFails)
{
    // Bytes that are not valid UTF-8 must not turn into an empty name, since that would silently
    // end the palette at this entry.
    EXPECT_FALSE(LoadText("\x01\xff\xfe\x7f\n1\n2\n3\n"));
    ASSERT_EQ(palette.Count(), 1u);
    EXPECT_FALSE(palette.entries[0].name.empty());
    ExpectFailedLoad(LoadText("\x01\xff\xfe\x7f\n\x01\xff\n2\n3\n"));
}

TEST_F(PaletteFile, NamesInUtf8SurviveALocaleWithoutThem)
{
    ScopedLocale locale("C");
    // The two bytes of the umlaut lie outside ASCII, which is all the C locale can be relied on to
    // decode. They must come through load, log and save unchanged.
    const std::string file = "W\xc3\xbcste\n1\n2\n3\n";
    EXPECT_FALSE(LoadText(file));
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"W\xc3\xbcste"});
    EXPECT_EQ(Log(), AddedLine(0, "W\xc3\xbcste", 1, 2, 3) + kEmptyLine + kSucceeded);
    EXPECT_FALSE(palette.Save("out.pal"));
    EXPECT_EQ(ReadWholeFile("out.pal"), file);
}

TEST_F(PaletteFile, NamesUseTheLocaleEncoding)
{
    ScopedLocale locale("C.UTF-8");
    // Not all systems have this locale, and without it the test would run under the previous one.
    if (!locale.Ok())
        GTEST_SKIP() << "no C.UTF-8 locale";
    const std::string file = "\xc3\x89t\xc3\xa9\n1\n2\n3\n";
    EXPECT_FALSE(LoadText(file));
    // Comparing with a wide literal shows that each two-byte sequence became one character and was
    // not kept as two.
    EXPECT_EQ(palette.entries.at(0).name, wxString(L"\u00c9t\u00e9"));
    EXPECT_FALSE(palette.Save("out.pal"));
    EXPECT_EQ(ReadWholeFile("out.pal"), file);
}

// A chosen path names the file wxWidgets named, as for maps and brushes,
// even where the locale could not spell it.
TEST_F(PaletteFile, PathOutsideTheLocaleNamesTheChosenFile)
{
    ScopedLocale locale("C");
    const wxString path = wxString::FromUTF8("p\xc3\xa4lette.pal");
    // Asks wxWidgets for the bytes it uses as the file name, so the test writes the same file that
    // Load is expected to open. An empty result would mean the path could not be converted.
    const std::string fileName(path.fn_str());
    ASSERT_FALSE(fileName.empty());
    WriteWholeFile(fileName, "Forest\n0\n64\n0\n");
    EXPECT_FALSE(palette.Load(path));
    EXPECT_EQ(EntryNames(palette), std::vector<std::string>{"Forest"});

    palette.AddEntry("Desert", 255, 228, 119);
    EXPECT_FALSE(palette.Save(path)) << palette.SaveError();
    EXPECT_EQ(ReadWholeFile(fileName), "Forest\n0\n64\n0\nDesert\n255\n228\n119\n");
    EXPECT_EQ(FilesInFolder(), 2u) << "the palette and its log, nothing beside";
}

TEST_F(PaletteFile, SaveWritesFourLinesPerEntryAndNoLog)
{
    WriteWholeFile("palette.log", "from the last load\n");
    // Drops the initial Black entry, which would otherwise be saved as the first four lines.
    palette.entries.clear();
    palette.AddEntry("Forest", 0, 64, 0);
    palette.AddEntry("Desert", 255, 228, 119);
    EXPECT_FALSE(palette.Save("out.pal"));
    EXPECT_FALSE(palette.error);
    EXPECT_TRUE(palette.SaveError().empty());
    EXPECT_EQ(ReadWholeFile("out.pal"), "Forest\n0\n64\n0\nDesert\n255\n228\n119\n");
    EXPECT_EQ(Log(), "from the last load\n");
}

TEST_F(PaletteFile, EmptyPaletteSavesAnEmptyFile)
{
    // With older contents in place, an empty result proves that the file was really replaced and
    // the save not skipped.
    WriteWholeFile("out.pal", "Forest\n0\n64\n0\n");
    palette.entries.clear();
    EXPECT_FALSE(palette.Save("out.pal"));
    EXPECT_TRUE(FileExists("out.pal"));
    EXPECT_EQ(ReadWholeFile("out.pal"), "");
}

TEST_F(PaletteFile, SavedPaletteLoadsBackTheSame)
{
    palette.entries.clear();
    palette.AddEntry(" Ash  ", 0, 0, 0);
    palette.AddEntry("Snow", 255, 255, 255);
    palette.AddEntry("snow", 1, 128, 254);
    // Pushed straight into the vector because AddEntry would refuse the second Snow.
    palette.entries.push_back(palette.entries[1]); // equal names, as a load may give
    const auto names = EntryNames(palette);
    const auto colours = Colours(palette);

    EXPECT_FALSE(palette.Save("out.pal"));
    const std::string saved = ReadWholeFile("out.pal");
    c_Palette loaded;
    EXPECT_FALSE(loaded.Load("out.pal"));
    EXPECT_EQ(EntryNames(loaded), names);
    EXPECT_EQ(Colours(loaded), colours);
    // Saving the loaded copy again must give the same bytes, which also catches differences in the
    // text that a load would even out.
    EXPECT_FALSE(loaded.Save("again.pal"));
    EXPECT_EQ(ReadWholeFile("again.pal"), saved);
}

TEST_F(PaletteFile, FailedSaveKeepsThePreviousFile)
{
    const std::string previous = "Forest\n0\n64\n0\n";
    // Each entry takes at least 34 bytes, so the file needs more than 68000, far beyond the 1024
    // allowed in the disk full case.
    for (int i = 0; i < 2000; ++i)
        palette.AddEntry("A rather long colour name " + std::to_string(i), 1, 2, 3);

    struct Case
    {
        const char* label;
        std::string path;
    };
    std::filesystem::create_directory("folder.pal");
    const Case cases[] = {
        {"missing folder", "no-such-folder/out.pal"},
        {"target is a folder", "folder.pal"},
        {"disk full", "out.pal"},
    };
    WriteWholeFile("out.pal", previous);
    // Counted after the folder and the old file are in place, so a partly written file left by a
    // failed save would raise the number.
    const std::size_t filesBefore = FilesInFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        bool failed = false;
        {
            // The inner block keeps the limit to the save alone. The label is compared as a string
            // because == on two char pointers would compare addresses.
            c_FileSizeLimit limit(std::string(c.label) == "disk full" ? 1024 : RLIM_INFINITY);
            failed = palette.Save(c.path);
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(palette.error);
        EXPECT_FALSE(palette.SaveError().empty());
        EXPECT_EQ(ReadWholeFile("out.pal"), previous);
        EXPECT_TRUE(std::filesystem::is_directory("folder.pal"));
        EXPECT_EQ(FilesInFolder(), filesBefore);
    }

    // The same palette and path succeed once the limit is gone, and the success must clear both
    // the flag and the message of the last failure.
    EXPECT_FALSE(palette.Save("out.pal"));
    EXPECT_FALSE(palette.error);
    EXPECT_TRUE(palette.SaveError().empty());
}
