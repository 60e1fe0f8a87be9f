// Runs the real program the way a build pipeline does: no display, a
// working folder of its own, exit code and standard output read back.
#include "ProgramRun.h"
#include "SharedMapFiles.h"
#include "png/PngCodec.h"
#include "support/TempDir.h"
#include "unit/MapCheckFixture.h"
#include "unit/PngFileBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace
{

using c_Run = c_ProgramRun;

c_Run RunProgram(const TempDir& dir, const std::string& arguments, const std::string& environment = "")
{
    return RunZonePainter(dir, arguments, environment);
}

void WriteMap(const c_TestMap& map, const std::string& path)
{
    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // runs on.
    std::string error;
    ASSERT_TRUE(EncodePng(ImageOf(map), path, error)) << error;
}

bool HasLine(const std::string& text, const std::string& line)
{
    // The newline put before the text lets its first line match too, and those round the line make
    // it match whole lines only. A last line without a newline at its end is not found.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Every name in a folder, hidden ones too, with each file's contents when
// they are short and their size otherwise.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    // A folder that cannot be opened gives an empty map, the same as an empty folder.
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            {
                const std::string file = ReadWholeFile(folder + "/" + entry->d_name);
                // Short contents are kept so that they can be compared and shown on a mismatch.
                // From 100 bytes up only the size is kept, so a change that keeps the length goes
                // unnoticed.
                contents[entry->d_name] = file.size() < 100 ? file : std::to_string(file.size()) + " bytes";
            }
        closedir(dir);
    }
    return contents;
}

std::uint64_t BytesOfFiles(const std::string& folder)
{
    // Adds up the lengths of the contents, not the blocks they take on a disk.
    std::uint64_t bytes = 0;
    for (const std::string& name : FilesInFolder(folder))
        bytes += ReadWholeFile(folder + "/" + name).size();
    return bytes;
}

// A tmpfs of the given size on a folder, as a disk that fills part-way
// through writing the masks. Mounting needs root.
class c_SmallDisk
{
public:
    c_SmallDisk(const std::string& folder, std::uint64_t kib) : m_Folder(folder)
    {
        // The result is ignored because the folder may exist already; if it is really missing, the
        // mount fails and m_Why tells the reason.
        mkdir(folder.c_str(), 0777);
        const std::string options = "size=" + std::to_string(kib) + "k";
        m_Mounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!m_Mounted)
            m_Why = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) + "); it needs root";
    }
    ~c_SmallDisk()
    {
        // MNT_DETACH takes the mount out of the folder tree at once, even while something still
        // has a file open on it.
        if (m_Mounted)
            umount2(m_Folder.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time when it is destroyed.
    c_SmallDisk(const c_SmallDisk&) = delete;
    c_SmallDisk& operator=(const c_SmallDisk&) = delete;

    bool Mounted() const { return m_Mounted; }
    const std::string& Why() const { return m_Why; }

private:
    std::string m_Folder;
    bool m_Mounted = false;
    std::string m_Why;
};

// A palette with every colour of the noisy map.
const char* const kEveryColourPalette = "Forest\n0\n64\n0\nSnow\n255\n255\n255\nDesert\n255\n228\n119\n"
                                        "Rust\n1\n2\n3\n";
}

TEST(CommandLine, AMapThatPassesGivesTheWindowsLogLinesAndWritesNothing)
{
    TempDir dir;
    WriteCleanMap(dir);
    // Listed after the map is written, so that any difference at the end comes from the run.
    const std::set<std::string> before = FilesInFolder(dir.Path());
    const c_Run run = RunProgram(dir, "--check clean.png");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole map is Forest, 4096 x 4096 = 16777216 pixels. Snow has none, which shows that
    // palette entries without pixels are listed as well.
    for (const char* line : {"X Size : 4096 \t Y Size : 4096", "Biome coverage of clean.png",
                             "Forest : 16777216 pixels (100.00 %)", "Snow : 0 pixels (0.00 %)",
                             "Off palette : 0 pixels (0.00 %)", "Off-palette pixels : 0", "Result : PASSED"})
        EXPECT_TRUE(HasLine(run.out, line)) << line << " not in\n" << run.out;
    EXPECT_EQ(FilesInFolder(dir.Path()), before);
}

TEST(CommandLine, ProblemsComeBackInTheJsonWithTheirCounts)
{
    TempDir dir;
    const c_TestMap map = SpeckledMap(4096, 4096, 300, 400, 90, 70, 9);
    WriteMap(map, dir.File("speckled map.png"));
    WriteWholeFile(dir.File("rules.txt"), "smallest region = 4 not counting Unpainted\n"
                                          "never touching = Snow | Desert\n");
    // The quotes keep the name with its space together as one argument; the report has to give the
    // name without them.
    const c_Run run = RunProgram(dir, "--check --rules rules.txt --json 'speckled map.png'");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_FALSE(report["passed"]);
    const nlohmann::json& checked = report["maps"][0];
    EXPECT_EQ(checked["file"], "speckled map.png");
    EXPECT_EQ(checked["width"], 4096);
    // The expected counts are computed, not written out, so the patch's numbers must equal those
    // given to SpeckledMap above, and the limit of 4 and the Snow and Desert pair must equal those
    // in rules.txt.
    const c_Expected expected = ExpectedProblemsOfPatch(300, 400, 90, 70, 9, 4, true, kSnow, kDesert);
    std::set<std::string> kinds;
    for (const nlohmann::json& problem : checked["problems"])
    {
        const std::string kind = problem["kind"];
        kinds.insert(kind);
        if (kind == "small regions")
        {
            EXPECT_EQ(problem["count"], expected.smallRegions);
            EXPECT_EQ(problem["positions"][0]["x"], expected.smallRegionsAt[0].x);
            EXPECT_EQ(problem["positions"][0]["y"], expected.smallRegionsAt[0].y);
            EXPECT_EQ(problem["positions"].size(), 10u);
        }
        if (kind == "touching")
        {
            EXPECT_EQ(problem["count"], expected.touching);
            EXPECT_EQ(problem["text"], "Snow touches Desert");
        }
    }
    // The checks in the loop run only for kinds that turn up, so a kind missing from the report
    // would pass unnoticed without this comparison.
    EXPECT_EQ(kinds, (std::set<std::string>{"off palette", "small regions", "touching"}));
    // The same check without --json must give the same count of touching pixels in its text.
    const std::string text = RunProgram(dir, "--check --rules rules.txt 'speckled map.png'").out;
    EXPECT_TRUE(HasLine(text, "Snow touches Desert : " + std::to_string(expected.touching))) << text;
}

// Exit code 2 means that the run could not do what was asked, as opposed to 1, which the other
// tests expect for a map with problems. Each case is looked for as a part of the error output, so
// the wording around it may change freely.
TEST(CommandLine, UnreadableFilesAndWrongArgumentsExitWithTwo)
{
    TempDir dir;
    WriteCleanMap(dir);
    WriteWholeFile(dir.File("text.png"), "not a picture");
    WriteWholeFile(dir.File("bad.rules"), "smallest region = 10\nsmallest = 3\n");
    WriteWholeFile(dir.File("lava.rules"), "never touching = Snow | Lava\n");
    const struct
    {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"--check missing.png", "missing.png"},
        {"--check text.png clean.png", "text.png: is not a PNG file"},
        {"--check --rules bad.rules clean.png", "line 2:"},
        {"--check --rules lava.rules clean.png", "line 1: the palette has no entry named \"Lava\""},
        {"--check --rules missing.rules clean.png", "missing.rules"},
        {"--check --palette missing.pal clean.png", "missing.pal"},
        {"--check", "at least one map"},
        {"--check --frobnicate clean.png", "unknown option --frobnicate"},
        {"--check clean.png --rules", "--rules needs a value"},
        {"--masks out clean.png clean.png", "exactly one map"},
    };
    for (const auto& c : cases)
    {
        const c_Run run = RunProgram(dir, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << " gave " << run.err;
    }
    // The readable map of the list is still reported.
    EXPECT_TRUE(HasLine(RunProgram(dir, "--check text.png clean.png").out, "Result : PASSED"));
}

TEST(CommandLine, TakesThePaletteOfTheWorkingFolderOrTheOneGiven)
{
    TempDir dir;
    WriteCleanMap(dir);
    WriteWholeFile(dir.File("zone_painter.pal"), "Jungle\n0\n64\n0\n");
    WriteWholeFile(dir.File("other.pal"), "Moss\n0\n64\n0\nIce\n200\n200\n255\n");
    // This run names no palette, so the name Jungle can only come from zone_painter.pal in the
    // working folder. The next run has both files at hand, and the one given with --palette must
    // win.
    EXPECT_TRUE(HasLine(RunProgram(dir, "--check clean.png").out, "Jungle : 16777216 pixels (100.00 %)"));
    const c_Run run = RunProgram(dir, "--check --palette other.pal clean.png");
    EXPECT_TRUE(HasLine(run.out, "Moss : 16777216 pixels (100.00 %)")) << run.out;
    EXPECT_TRUE(HasLine(run.out, "Ice : 0 pixels (0.00 %)"));
    EXPECT_FALSE(FileExists(dir.File("palette.log")));
}

TEST(CommandLine, HelpAndVersion)
{
    TempDir dir;
    const c_Run help = RunProgram(dir, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--check [--palette FILE] [--rules FILE] [--json] MAP.png..."), std::string::npos);
    const c_Run version = RunProgram(dir, "--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the program's name.
    EXPECT_EQ(version.out.rfind("zone_painter ", 0), 0u);
}

TEST(CommandLine, MasksHaveOneGreyFilePerEntryWithSafeUniqueNames)
{
    TempDir dir;
    const c_TestMap map = SpeckledMap(4096, 4096, 10, 20, 50, 40, 3);
    WriteMap(map, dir.File("map.png"));
    // The names are chosen to collide: the slash cannot stand in a file name and becomes an
    // underscore, desert and Desert differ only in case, and the entry named Unpainted clashes
    // with the mask of black pixels. The later Desert and the Unpainted entry therefore get -2.
    WriteWholeFile(dir.File("names.pal"), "Snow/Ice\n255\n255\n255\ndesert\n255\n228\n119\nDesert\n255\n228\n119\n"
                                          "Unpainted\n0\n64\n0\n");
    const c_Run run = RunProgram(dir, "--masks masks --palette names.pal map.png");
    // The speckles' off-palette colour is in no mask.
    ASSERT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(FilesInFolder(dir.File("masks")),
              (std::set<std::string>{"Snow_Ice.png", "desert.png", "Desert-2.png", "Unpainted-2.png", "unpainted.png"}));
    // Colour 0 is black, so unpainted.png must hold the black pixels, while the palette's own
    // Unpainted entry has Forest's colour.
    const std::pair<const char*, std::uint32_t> masks[] = {
        {"Snow_Ice.png", kSnow}, {"Desert-2.png", kDesert}, {"Unpainted-2.png", kForest}, {"unpainted.png", 0}};
    for (const auto& [name, colour] : masks)
    {
        wxImage mask;
        ASSERT_TRUE(mask.LoadFile(dir.File("masks/") + name, wxBITMAP_TYPE_PNG)) << name;
        ASSERT_EQ(mask.GetWidth(), 4096);
        const unsigned char* grey = mask.GetData();
        std::size_t wrong = 0;
        // Reads the red channel of each pixel, which must be 255 where the map has the mask's
        // colour and 0 elsewhere. Counting the wrong ones gives one message per mask instead of up
        // to 16777216.
        for (std::size_t i = 0; i < map.pixels.size(); ++i)
            wrong += grey[3 * i] != (map.pixels[i] == colour ? 255 : 0);
        EXPECT_EQ(wrong, 0u) << name;
    }
}

// Snow right above Burnt: the pair meets only between rows, and is found
// whatever other rules the file holds.
TEST(CommandLine, FindsPairsBetweenRowsWithEachRuleAloneAndTogether)
{
    TempDir dir;
    c_TestMap map = SpeckledMap(4096, 4096, 0, 0, 0, 0, 1);
    // The index is y * 4096 + x, so Snow lies at X 10, Y 20 and the other colour right below it at
    // Y 21.
    map.pixels[20 * 4096 + 10] = kSnow;
    map.pixels[21 * 4096 + 10] = PackColour(186, 0, 255);
    WriteMap(map, dir.File("map.png"));
    // The pair is reported at its lower pixel, Y 21. A smallest region of 1 can find nothing,
    // which tests that its presence does not hide the pair; with 2, both single pixels are too
    // small. The last case passes because no Desert touches the Snow.
    const struct
    {
        const char* rules;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"never touching = Snow | Burnt\n", 1, {"Snow touches Burnt : 1", "  X : 10 Y : 21"}},
        {"smallest region = 1\nnever touching = Snow | Burnt\n", 1, {"Snow touches Burnt : 1", "  X : 10 Y : 21"}},
        {"smallest region = 2\n", 1, {"Regions smaller than 2 pixels : 2", "  X : 10 Y : 20", "  X : 10 Y : 21"}},
        {"smallest region = 2\nnever touching = Snow | Burnt\n", 1,
         {"Regions smaller than 2 pixels : 2", "Snow touches Burnt : 1"}},
        {"never touching = Snow | Desert\n", 0, {"Result : PASSED"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rules);
        // The same file is written anew for each case, so no rule carries over from the case
        // before.
        WriteWholeFile(dir.File("map.rules"), c.rules);
        const c_Run run = RunProgram(dir, "--check --rules map.rules map.png");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(HasLine(run.out, line)) << line << " not in\n" << run.out;
    }
}

// What the windows refuse to open is refused here too, and the reason
// reaches the terminal as text: a damaged chunk type's bytes are shown, not
// sent.
TEST(CommandLine, DamagedMapsAreRefusedWithAReasonThatIsText)
{
    TempDir dir;
    WriteCleanMap(dir);
    const std::string clean = ReadWholeFile(dir.File("clean.png"));
    // The header chunk takes 25 bytes: 4 for its length, 4 for its type, 13 of data and 4 for its
    // CRC. Chunks inserted here come right after it.
    const std::size_t afterHeader = kPngSignature.size() + 25;
    std::string badCrc = clean;
    badCrc.insert(afterHeader, PngChunk("tEXt", "a"));
    // Skipping the 4 length bytes, this overwrites the type but leaves the CRC that was made for
    // tEXt, so the two no longer agree. The new type begins with an escape character, which a
    // terminal would act on if it were sent raw.
    badCrc.replace(afterHeader + 4, 4, "\x1b[2J");
    std::string unknownCritical = clean;
    // PNG marks a chunk as critical by a clear bit 5 in the first byte of its type. That bit is
    // clear in 0x1b, so a reader that does not know the chunk may not skip it.
    unknownCritical.insert(afterHeader, PngChunk("\x1b[2J", ""));
    // Black rows with no filter are all zeros; one zero more follows them.
    const std::string blackRowsAndOneByte(std::size_t(4096) * (1 + 3 * 4096) + 1, '\0');
    // The header announces 8-bit RGB, so each row is one filter byte and 3 * 4096 colour bytes,
    // 12289 in all. All 4096 rows are complete, which leaves the surplus byte as the reason to
    // refuse the file.
    const std::string moreThanTheRows = kPngSignature + PngHeaderChunk(4096, 4096, 8, 2)
        + PngChunk("IDAT", Deflated(blackRowsAndOneByte, 1)) + PngChunk("IEND", "");
    const struct
    {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        {"more.png", moreThanTheRows, "the image data is damaged (it holds more than the rows)"},
        {"crc.png", badCrc, "the CRC of a \\x1b\\x5b\\x32J chunk is wrong"},
        {"critical.png", unknownCritical, "the file has an unknown critical chunk \\x1b\\x5b\\x32J"},
    };
    for (const auto& c : cases)
    {
        WriteWholeFile(dir.File(c.name), c.file);
        const c_Run run = RunProgram(dir, std::string("--check ") + c.name);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        // Compared as a whole, so nothing else, such as a second message or a raw byte of the
        // chunk type, may reach the terminal.
        EXPECT_EQ(run.err, "zone_painter: " + std::string(c.name) + ": " + c.error + "\n");
        EXPECT_EQ(run.out, "") << c.name;
    }
}

// A disk that fills part-way through: none of the new masks is put in
// place, and masks already there stay as they were.
TEST(CommandLine, MasksOnAFullDiskAreAllOrNothing)
{
    TempDir dir;
    WriteWholeFile(dir.File("map.png"), NoisyMap().file);
    WriteWholeFile(dir.File("every.pal"), kEveryColourPalette);
    // This run, with room enough, supplies the names and the total size of the masks that the
    // later steps rely on.
    ASSERT_EQ(RunProgram(dir, "--masks roomy --palette every.pal map.png").exitCode, 0);
    const std::set<std::string> newMasks = FilesInFolder(dir.File("roomy"));
    const std::uint64_t bytes = BytesOfFiles(dir.File("roomy"));
    // Half of the masks' total size, in KiB, so the space has to run out before all are written.
    // Declared after dir, the disk is destroyed and unmounted before it.
    const c_SmallDisk disk(dir.File("full"), bytes / 2 / 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    c_Run run = RunProgram(dir, "--masks full --palette every.pal map.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(std::strerror(ENOSPC)), std::string::npos) << run.err;
    // FolderContents lists hidden files too, so a temporary file left behind would also fail this.
    EXPECT_EQ(FolderContents(dir.File("full")), (std::map<std::string, std::string>{}));

    std::map<std::string, std::string> oldMasks;
    for (const std::string& name : newMasks)
    {
        // Each old mask has a text of its own, short enough for FolderContents to keep in full, so
        // a replaced, emptied or swapped file shows.
        oldMasks[name] = "old " + name;
        WriteWholeFile(dir.File("full/") + name, oldMasks[name]);
    }
    run = RunProgram(dir, "--masks full --palette every.pal map.png");
    EXPECT_EQ(run.exitCode, 2);
    // Equal maps mean that the old files are untouched and that no new name was added.
    EXPECT_EQ(FolderContents(dir.File("full")), oldMasks);
}

// Pixels of no entry's colour are in no mask: the masks are written, and
// the pixels are told as the check tells off-palette pixels.
TEST(CommandLine, MasksTellOfPixelsInNoMask)
{
    TempDir dir;
    const c_NoisyMap& map = NoisyMap();
    WriteWholeFile(dir.File("map.png"), map.file);
    const std::uint64_t offPalette = map.offPalette;
    const std::size_t first = map.firstOffPalette;
    const c_Run run = RunProgram(dir, "--masks masks map.png");
    EXPECT_EQ(run.exitCode, 1);
    // The position comes from the pixel's index: 9000 would be X 808, Y 2, as 9000 = 2 * 4096 +
    // 808.
    EXPECT_EQ(run.err, "zone_painter: map.png: Off-palette pixels : " + std::to_string(offPalette)
                           + " (in no mask)\nzone_painter: map.png: First off-palette pixel : X : "
                           + std::to_string(first % 4096) + " Y : " + std::to_string(first / 4096) + "\n");
    // The masks must be there in spite of exit code 1, which here only reports the pixels left
    // out.
    EXPECT_EQ(FilesInFolder(dir.File("masks")).size(), 6u);
    EXPECT_TRUE(HasLine(run.out, "Wrote masks/unpainted.png")) << run.out;

    WriteWholeFile(dir.File("every.pal"), kEveryColourPalette);
    // With a palette that covers each colour of the same map, the exit code falls to 0 and the
    // error output is empty, so the message above came from the palette and not from the map
    // itself.
    const c_Run covered = RunProgram(dir, "--masks masks --palette every.pal map.png");
    EXPECT_EQ(covered.exitCode, 0);
    EXPECT_EQ(covered.err, "");
}

// The windows keep settings between runs; a build pipeline's runs read and
// write none of them, and never hear of a damaged settings file.
TEST(CommandLine, ReadsAndWritesNoSettings)
{
    TempDir dir;
    WriteCleanMap(dir);
    const std::string settings = dir.File("config/zone-painter");
    ASSERT_EQ(std::system(("mkdir -p " + ShellQuoted(settings) + " " + ShellQuoted(dir.File("home"))).c_str()), 0);
    // The section's bracket is never closed, so a run that read this file would have something to
    // complain about.
    WriteWholeFile(settings + "/settings.ini", "[Window\n}}}\n");
    // Both variables point into the temporary folder, so the settings of whoever runs the tests
    // play no part, and anything written to either place is found below.
    const std::string environment =
        "XDG_CONFIG_HOME=" + ShellQuoted(dir.File("config")) + " HOME=" + ShellQuoted(dir.File("home"));
    for (const char* arguments : {"--check clean.png", "--masks masks clean.png", "--help"})
    {
        const c_Run run = RunProgram(dir, arguments, environment);
        EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.err;
        EXPECT_EQ(run.out.find("settings"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << arguments;
        // Comparing names and contents shows a repaired or rewritten settings file as well as an
        // added one.
        EXPECT_EQ(FolderContents(settings), (std::map<std::string, std::string>{{"settings.ini", "[Window\n}}}\n"}}));
        EXPECT_TRUE(FolderContents(dir.File("home")).empty()) << arguments;
    }
}
