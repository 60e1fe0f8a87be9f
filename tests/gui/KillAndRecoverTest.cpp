#include "GuiTestSupport.h"
#include "ScreenInput.h"

#include "document/JournalRecovery.h"
#include "raster/BlackMap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace
{
constexpr int kRecoveryMapSide = 4096;
// The map's top left corner has a colour of its own, to find the map on
// the screen by.
constexpr unsigned char kMark[] = {10, 20, 30};
constexpr int kMarkSide = 40;
// A map file opens at zoom 8.
constexpr int kZoom = 8;
// The palette's second colour when there is no palette file (the first,
// which the program starts with, is Forest: 0, 64, 0).
constexpr unsigned char kDesert[] = {255, 228, 119};
const wxSize kView(800, 560);

// The real program, run with its own working folder and state.
class c_ChildProgram
{
public:
    // A file size limit below the journal's makes a disk that the journal
    // cannot be written to, as a full one.
    c_ChildProgram(const std::string& dir, const char* mapFile, rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        m_Pid = fork();
        if (m_Pid != 0)
            return;
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (fileSizeLimit != RLIM_INFINITY)
        {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || sigaction(SIGXFSZ, &ignore, nullptr) != 0)
                _exit(126);
        }
        setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        execl(ZONE_PAINTER_PROGRAM, ZONE_PAINTER_PROGRAM, mapFile, static_cast<char*>(nullptr));
        _exit(127);
    }
    ~c_ChildProgram() { Kill(); }

    void Kill()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
};

bool WaitFor(const std::function<bool()>& done, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::vector<std::string> Journals(const std::string& folder)
{
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0)
                found.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    return found;
}

// Where the map's pixel (0, 0) is on the screen, once the map shows.
bool FindMap(const c_Screen& screen, wxPoint& origin)
{
    return WaitFor([&] { return FindColour(screen.Grab({0, 0, 1920, 1080}), kMark[0], kMark[1], kMark[2], origin); });
}

bool HasBlack(const wxImage& image)
{
    wxPoint unused;
    return FindColour(image, 0, 0, 0, unused);
}

// The view at its zoom, pixel by pixel, against the map.
::testing::AssertionResult ViewShowsMap(const wxImage& view, const wxImage& map)
{
    const unsigned char* shown = view.GetData();
    for (int y = 0; y < view.GetHeight(); ++y)
        for (int x = 0; x < view.GetWidth(); ++x, shown += 3)
        {
            const int mx = x / kZoom, my = y / kZoom;
            if (std::memcmp(shown, map.GetData() + (std::size_t(my) * map.GetWidth() + mx) * 3, 3) != 0)
                return ::testing::AssertionFailure() << "the view at " << x << ", " << y << " differs from map pixel "
                                                     << mx << ", " << my;
        }
    return ::testing::AssertionSuccess();
}

bool SameMap(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

wxImage RecoveryMarkedMap(int side = kRecoveryMapSide)
{
    wxImage image = CreateBlackMap(side);
    for (int y = 0; y < kMarkSide; ++y)
        for (int x = 0; x < kMarkSide; ++x)
            image.SetRGB(x, y, kMark[0], kMark[1], kMark[2]);
    return image;
}
}

// What matters most about recovery: the program killed outright after
// clicks, a stroke and a fill comes back, asked, with every pixel as it
// showed them.
TEST(KillAndRecover, TheMapComesBackAsTheKilledProgramShowedIt)
{
    const c_Screen screen;
    ASSERT_TRUE(screen.IsOk()) << "no X server with XTest";
    const TempDir dir;
    const std::string folder = dir.File("state/zone-painter/recovery");
    ASSERT_TRUE(SaveFixturePng(RecoveryMarkedMap(), dir.File("map.png")));
    const std::string mapFile = ReadWholeFile(dir.File("map.png"));

    c_ChildProgram first(dir.Path(), "map.png");
    wxPoint origin;
    ASSERT_TRUE(FindMap(screen, origin));
    const wxRect view(origin, kView);
    screen.Click(origin + wxPoint(400, 100));
    screen.Click(origin + wxPoint(480, 160));
    screen.Drag({origin + wxPoint(360, 400), origin + wxPoint(500, 430), origin + wxPoint(700, 300),
                 origin + wxPoint(760, 200)});
    wxPoint desert;
    ASSERT_TRUE(FindColour(screen.Grab({0, 0, 1920, origin.y}), kDesert[0], kDesert[1], kDesert[2], desert))
        << "no Desert button on the palette bar";
    screen.Click(desert);
    // Tools > Flood Fill from the keyboard: the fourth menu, its first item.
    screen.MoveTo(origin + wxPoint(300, 300));
    for (const char* key : {"F10", "Right", "Right", "Right", "Down", "Return"})
        screen.Press(key);
    // The pointer stays still until the menu has closed and the fill shows
    // (a slow program may still have the menu open).
    const wxRect unpainted(origin + wxPoint(600, 500), wxSize(40, 40));
    ASSERT_TRUE(WaitFor([&] { return !HasBlack(screen.Grab(unpainted)); })) << "the fill did not happen";
    // The brush outline under a pointer on the map is drawn in black and
    // white over it: the pointer leaves the map before each look. It comes
    // over the map again first, as a hand would, since the canvas may not
    // have seen the pointer go while the menu held it.
    const wxPoint offTheMap(origin.x + 100, std::max(0, origin.y - 40));
    ASSERT_TRUE(WaitFor([&] {
        screen.MoveTo(origin + wxPoint(200, 200));
        screen.MoveTo(offTheMap);
        return !HasBlack(screen.Grab(view));
    })) << "the fill left black on the map";
    screen.Click(origin + wxPoint(100, 500));
    screen.MoveTo(offTheMap);
    const wxImage shown = screen.Grab(view);
    wxPoint unused;
    ASSERT_TRUE(FindColour(shown, 0, 64, 0, unused)) << "the clicks and the stroke in Forest show";
    ASSERT_TRUE(FindColour(shown, kDesert[0], kDesert[1], kDesert[2], unused)) << "the fill in Desert shows";
    // The journal lags a step at most by the time its thread takes: the
    // program is killed once the journal holds what it shows.
    std::vector<std::string> left;
    c_RecoveredMap journalled;
    EXPECT_TRUE(WaitFor(
        [&] {
            left = Journals(folder);
            if (left.size() != 1)
                return false;
            journalled = RecoverJournal(left[0]);
            return journalled.outcome == c_RecoveryOutcome::Recovered && ViewShowsMap(shown, journalled.image);
        },
        10))
        << "the journal against what the program showed";
    first.Kill();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(journalled.outcome, c_RecoveryOutcome::Recovered) << journalled.error;

    c_ChildProgram second(dir.Path(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return screen.FocusWindowNarrowerThan("Zone Painter", 1000); }))
        << "no question about recovering";
    screen.Press("Return");
    ASSERT_TRUE(FindMap(screen, origin));
    ASSERT_TRUE(WaitFor([&] { return SameMap(screen.Grab(wxRect(origin, kView)), shown); }, 20))
        << "the recovered map does not show as the killed program showed it";

    // The second program carries the map on in a journal of its own; the
    // first's is gone.
    std::vector<std::string> carried;
    ASSERT_TRUE(WaitFor([&] { return (carried = Journals(folder)).size() == 1 && carried[0] != left[0]; }, 10));
    second.Kill();
    const c_RecoveredMap again = RecoverJournal(carried[0]);
    ASSERT_EQ(again.outcome, c_RecoveryOutcome::Recovered) << again.error;
    EXPECT_TRUE(SameMap(again.image, journalled.image)) << "every pixel of the recovered map";
    EXPECT_EQ(ReadWholeFile(dir.File("map.png")), mapFile) << "the user's file is never written";
}

namespace
{
// The state folder's disk, full in one of two ways.
class c_FullStateFolder
{
public:
    virtual ~c_FullStateFolder() = default;
    // Empty when it is made, else why it cannot be.
    virtual std::string Make(const std::string& folder) = 0;
    virtual void Fill() {}
    virtual rlim_t FileSizeLimit() const { return RLIM_INFINITY; }
    virtual void Free() = 0;
};

// A small tmpfs filled to the last byte; mounting needs root.
class c_FullTmpfs : public c_FullStateFolder
{
public:
    ~c_FullTmpfs() override
    {
        if (!m_Folder.empty())
            umount2(m_Folder.c_str(), MNT_DETACH);
    }
    std::string Make(const std::string& folder) override
    {
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)
            return std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
        m_Folder = folder;
        return {};
    }
    void Fill() override
    {
        FILE* filler = std::fopen((m_Folder + "/filler").c_str(), "wb");
        const std::string block(4096, 'x');
        while (filler != nullptr && std::fwrite(block.data(), 1, block.size(), filler) == block.size()
               && std::fflush(filler) == 0)
        {
        }
        if (filler != nullptr)
            std::fclose(filler);
    }
    void Free() override { std::remove((m_Folder + "/filler").c_str()); }

private:
    std::string m_Folder;
};

// No root needed: the program may write no file beyond 8 KiB.
class c_FileSizeLimit : public c_FullStateFolder
{
public:
    std::string Make(const std::string&) override { return {}; }
    rlim_t FileSizeLimit() const override { return m_Limit; }
    void Free() override { m_Limit = RLIM_INFINITY; }

private:
    rlim_t m_Limit = 8192;
};

// A gone program's journal of one step over the view's part of the map: a
// pixel of its own colour each, so that the journal is larger than the
// limit above. Returns the map after the step.
wxImage LeaveJournalOfMap(const std::string& mapFile, const std::string& journal)
{
    wxImage map = RecoveryMarkedMap();
    c_MapSource source;
    c_MapSource::OfFile(mapFile, kRecoveryMapSide, source);
    c_ColourRuns runs;
    for (std::uint32_t y = 0; y < 70; ++y)
        for (std::uint32_t x = kMarkSide; x < 100; ++x)
        {
            const std::uint32_t colour = 0xFF000000u | (y * 2654435761u + x * 40503u) % 0xFFFFFFu;
            runs.push_back({y * kRecoveryMapSide + x, 1, colour});
            map.SetRGB(int(x), int(y), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        }
    WriteWholeFile(journal, FrameRecord(c_RecordKind::Head, EncodeHead({source, "map.png"}))
                                + FrameRecord(c_RecordKind::Step, EncodeStep(runs)));
    return map;
}

// The program asked to recover, the map shown, and the program gone.
::testing::AssertionResult RecoverAndShow(const c_Screen& screen, const std::string& dir, const wxImage& expected,
                                          rlim_t fileSizeLimit, std::function<bool()> beforeKill)
{
    c_ChildProgram program(dir, nullptr, fileSizeLimit);
    if (!WaitFor([&] { return screen.FocusWindowNarrowerThan("Zone Painter", 1000); }))
        return ::testing::AssertionFailure() << "no question about recovering";
    screen.Press("Return");
    wxPoint origin;
    if (!FindMap(screen, origin))
        return ::testing::AssertionFailure() << "no map shown";
    if (!WaitFor([&] { return ViewShowsMap(screen.Grab(wxRect(origin, kView)), expected); }, 20))
        return ::testing::AssertionFailure() << ViewShowsMap(screen.Grab(wxRect(origin, kView)), expected).message();
    if (!WaitFor(beforeKill, 10))
        return ::testing::AssertionFailure() << "the journals are not as they should be before the kill";
    return ::testing::AssertionSuccess();
}
}

// A recovered map whose new journal cannot be written keeps its old one:
// killed again, the program still has the work to give back once the disk
// has room.
TEST(KillAndRecover, AJournalThatCannotBeWrittenAnewKeepsTheOldOne)
{
    const c_Screen screen;
    ASSERT_TRUE(screen.IsOk()) << "no X server with XTest";
    const std::pair<const char*, std::function<std::unique_ptr<c_FullStateFolder>()>> disks[] = {
        {"a full tmpfs", [] { return std::make_unique<c_FullTmpfs>(); }},
        {"a file size limit", [] { return std::make_unique<c_FileSizeLimit>(); }}};
    for (const auto& [what, makeDisk] : disks)
    {
        SCOPED_TRACE(what);
        const TempDir dir;
        const std::string folder = dir.File("state/zone-painter/recovery");
        std::filesystem::create_directories(folder);
        // Goes before the folder does.
        const std::unique_ptr<c_FullStateFolder> disk = makeDisk();
        const std::string cannot = disk->Make(folder);
        if (!cannot.empty())
        {
            std::cout << "[  SKIPPED ] " << what << ": " << cannot << std::endl;
            continue;
        }
        ASSERT_TRUE(SaveFixturePng(RecoveryMarkedMap(), dir.File("map.png")));
        const std::string old = folder + "/1-a.1.journal";
        const wxImage expected = LeaveJournalOfMap(dir.File("map.png"), old);
        const std::string journal = ReadWholeFile(old);
        ASSERT_GT(journal.size(), 8192u);
        disk->Fill();

        EXPECT_TRUE(RecoverAndShow(screen, dir.Path(), expected, disk->FileSizeLimit(), [] { return true; }));
        ASSERT_TRUE(ReadWholeFile(old) == journal) << "the old journal is kept as it was";

        disk->Free();
        EXPECT_TRUE(RecoverAndShow(screen, dir.Path(), expected, disk->FileSizeLimit(), [&] {
            const std::vector<std::string> left = Journals(folder);
            return left.size() == 1 && left[0] != old
                && RecoverJournal(left[0]).outcome == c_RecoveryOutcome::Recovered;
        })) << "once the disk has room";
        EXPECT_FALSE(FileExists(old)) << "carried on in a new journal";
    }
}

namespace
{
// Its save lasts long enough to be killed in the middle of.
constexpr int kSavedMapSide = 8192;

bool SaveInProgress(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".zp-save", 0) == 0)
            return true;
    return false;
}
}

// A kill while the map is being saved leaves its file as it was and its
// journal able to bring back every finished step.
TEST(KillAndRecover, AKillDuringASaveLeavesTheOldFileAndTheJournal)
{
    const c_Screen screen;
    ASSERT_TRUE(screen.IsOk()) << "no X server with XTest";
    const TempDir dir;
    const std::string folder = dir.File("state/zone-painter/recovery");
    ASSERT_TRUE(SaveFixturePng(RecoveryMarkedMap(kSavedMapSide), dir.File("map.png")));
    const std::string mapFile = ReadWholeFile(dir.File("map.png"));

    c_ChildProgram program(dir.Path(), "map.png");
    wxPoint origin;
    ASSERT_TRUE(FindMap(screen, origin));
    screen.Drag({origin + wxPoint(360, 400), origin + wxPoint(500, 430), origin + wxPoint(700, 300)});
    std::vector<std::string> journals;
    c_RecoveredMap painted;
    ASSERT_TRUE(WaitFor(
        [&] {
            journals = Journals(folder);
            painted = journals.size() == 1 ? RecoverJournal(journals[0]) : c_RecoveredMap{};
            wxPoint forest;
            return painted.outcome == c_RecoveryOutcome::Recovered && FindColour(painted.image, 0, 64, 0, forest);
        },
        10))
        << "the stroke is journalled";

    screen.PressWithControl("s");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!SaveInProgress(dir.Path()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    program.Kill();
    ASSERT_TRUE(SaveInProgress(dir.Path())) << "no save was running";
    EXPECT_EQ(ReadWholeFile(dir.File("map.png")), mapFile) << "the old file is whole";
    const c_RecoveredMap recovered = RecoverJournal(journals[0]);
    ASSERT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
    EXPECT_TRUE(SameMap(recovered.image, painted.image));
}
