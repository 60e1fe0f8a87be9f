/*
 * Tests the journal from which unsaved map changes are rebuilt after a program dies. A test paints
 * on a c_MapDocument with a c_MapJournal attached, flushes, and hands the file to RecoverJournal,
 * which gives an outcome, the head and the image. The journal has a thread of its own, so a flush
 * must come before the file is looked at. Other tests tear or damage the file, change the map it
 * starts from, limit the file size, or look for journals left by a process that has ended.
 */
#include "document/HistoryBudget.h"
#include "document/JournalRecovery.h"
#include "document/MapDocument.h"
#include "document/RecoveryFolder.h"
#include "brushes/PaintBrushList.h"
#include "png/PngCodec.h"
#include "raster/BlackMap.h"
#include "support/TempDir.h"

#include "DocumentStrokes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace
{
// The strokes below reach coordinate 4095, the last one on such a map, so a smaller side would put
// them partly outside it.
constexpr int kSide = 4096;

// False if either image is not valid, so a failed recovery cannot match. The sizes are compared
// first because memcmp reads as many bytes from b as a has.
bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// A map on one side of black and a green band, with its journal in dir.
struct c_JournalledMap
{
    // The source must describe the same map as the image, because recovery gets only the journal's
    // path and starts from the source named in its head.
    c_JournalledMap(const std::string& dir, const c_MapSource& source, wxImage image)
        : journalPath(dir + "/map.1.journal"), document(std::move(image), std::make_shared<c_HistoryBudget>())
    {
        // Attached in the body, when all members exist, because the callback reaches mutex and
        // problems through this. For the same reason the object must stay where it was made.
        document.SetJournal(std::make_unique<c_MapJournal>(journalPath, c_JournalHead{source, "Map"},
                                                           [this](const std::string& line) {
                                                               std::lock_guard<std::mutex> lock(mutex);
                                                               problems.push_back(line);
                                                           }));
    }
    // Drops the result; a test that needs to know whether the journal holds every step calls Flush
    // on the journal itself.
    void Flush() { document.Journal()->Flush(); }

    std::string journalPath;
    c_MapDocument document;
    std::mutex mutex;
    std::vector<std::string> problems;
};

// Strokes, a fill, an undo and a redo, and another stroke: the map after
// the last is what the journal must rebuild.
wxImage PaintSession(c_MapDocument& document)
{
    Stroke(document, *wxRED, {{10, 10}, {300, 40}, {600, 900}});
    const unsigned char blue[] = {0, 0, 255};
    document.FloodFill(blue);
    Stroke(document, *wxGREEN, {{2000, 2000}, {2100, 2300}});
    // The two undos take back the green stroke and then the fill, and the redo brings back the
    // fill only. The final map therefore has the red stroke, the fill and the last stroke, but no
    // green one.
    document.Undo();
    document.Undo();
    document.Redo();
    Stroke(document, wxColour(200, 100, 50), {{4000, 4090}, {4095, 0}});
    // A plain wxImage copy shares its pixels; Copy() gives the caller pixels of its own to compare
    // with later.
    return document.Image().Copy();
}

wxImage SourceMap()
{
    wxImage image = CreateBlackMap(kSide);
    // The band, rows 1000 to 1099, makes this map differ from a new black one, so a recovery that
    // ignored the file and started from black would not match.
    for (int y = 1000; y < 1100; ++y)
        for (int x = 0; x < kSide; ++x)
            image.SetRGB(x, y, 0, 128, 0);
    return image;
}

class RecoveryJournal : public ::testing::Test
{
protected:
    // A map read from a PNG file of the working folder.
    c_MapSource SavedSource()
    {
        std::string error;
        EXPECT_TRUE(EncodePng(SourceMap(), m_Dir.File("map.png"), error)) << error;
        c_MapSource source;
        // Taken after the PNG is written, since the source describes the file as it is now; a
        // later change to the file makes recovery report SourceChanged.
        EXPECT_TRUE(c_MapSource::OfFile(m_Dir.File("map.png"), kSide, source));
        return source;
    }
    // Must name the same file as journalPath in c_JournalledMap, which puts the path together by
    // itself.
    std::string Journal() { return m_Dir.File("map.1.journal"); }

    TempDir m_Dir;
};
}

TEST_F(RecoveryJournal, RebuildsTheMapAfterEveryKindOfStep)
{
    for (const bool fromFile : {false, true})
    {
        SCOPED_TRACE(fromFile ? "map from a file" : "new map");
        const c_MapSource source = fromFile ? SavedSource() : c_MapSource::NewMap(kSide);
        // Made anew in each pass and destroyed at its end, because both passes use the same
        // journal path.
        c_JournalledMap map(m_Dir.Path(), source, fromFile ? SourceMap() : CreateBlackMap(kSide));
        const wxImage painted = PaintSession(map.document);
        EXPECT_TRUE(map.document.Journal()->Flush());
        const c_RecoveredMap recovered = RecoverJournal(Journal());
        EXPECT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
        EXPECT_EQ(recovered.head.title, "Map");
        EXPECT_EQ(recovered.head.source, source);
        EXPECT_TRUE(SameImage(recovered.image, painted));
        EXPECT_TRUE(map.problems.empty());
    }
}

TEST_F(RecoveryJournal, GoesWhenTheMapIsAsSavedOrClosed)
{
    c_JournalledMap map(m_Dir.Path(), c_MapSource::NewMap(kSide), CreateBlackMap(kSide));
    Stroke(map.document, *wxRED, {{10, 10}, {50, 50}});
    map.Flush();
    EXPECT_TRUE(FileExists(Journal()));
    map.document.Undo();
    map.Flush();
    EXPECT_FALSE(FileExists(Journal())) << "undone back to the saved state";

    // The file was removed at the saved state, so the journal must be able to start again from
    // nothing when the map changes once more.
    map.document.Redo();
    map.Flush();
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::Recovered) << "redone: changed again";
    map.document.MarkSaved();
    map.Flush();
    EXPECT_FALSE(FileExists(Journal())) << "saved";

    Stroke(map.document, *wxBLUE, {{100, 100}});
    map.Flush();
    EXPECT_TRUE(FileExists(Journal()));
    // No flush follows: the file must be gone by the time SetJournal returns.
    map.document.SetJournal(nullptr);
    EXPECT_FALSE(FileExists(Journal())) << "closed";
}

TEST_F(RecoveryJournal, TornTailRecoversUpToTheLastWholeStep)
{
    struct c_Case
    {
        const char* what;
        // lastRecord is the offset at which the last step begins. With a last step from 1000 to
        // 1400, for example, the first case cuts the file at 1200.
        std::function<void(std::string&, std::size_t lastRecord)> tear;
    };
    const c_Case cases[] = {
        {"last record cut short", [](std::string& bytes, std::size_t last) { bytes.resize(last + (bytes.size() - last) / 2); }},
        {"only its checksum missing", [](std::string& bytes, std::size_t) { bytes.resize(bytes.size() - 2); }},
        {"last record garbled", [](std::string& bytes, std::size_t) { bytes[bytes.size() - 6] ^= 0x5A; }},
        {"zeros after the last whole step", [](std::string& bytes, std::size_t last) { bytes.resize(last); bytes.append(4096, '\0'); }},
    };
    // One journal of three steps, torn in each way in turn.
    wxImage beforeLastStep;
    std::size_t lastRecord = 0;
    std::string whole;
    {
        c_JournalledMap map(m_Dir.Path(), c_MapSource::NewMap(kSide), CreateBlackMap(kSide));
        Stroke(map.document, *wxRED, {{10, 10}, {300, 40}});
        Stroke(map.document, *wxGREEN, {{20, 10}, {300, 400}});
        // Every torn journal must give back this image, with the first two strokes and not the
        // third.
        beforeLastStep = map.document.Image().Copy();
        map.Flush();
        // Steps are added at the end of the file, so its size after two steps is the offset at
        // which the third will start.
        lastRecord = ReadWholeFile(Journal()).size();
        Stroke(map.document, *wxBLUE, {{30, 10}, {300, 100}});
        map.Flush();
        whole = ReadWholeFile(Journal());
        // Lets go of the journal before the loop writes torn copies under the same path.
        map.document.SetJournal(nullptr);
    }
    for (const c_Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        std::string bytes = whole;
        test.tear(bytes, lastRecord);
        WriteWholeFile(Journal(), bytes);
        const c_RecoveredMap recovered = RecoverJournal(Journal());
        EXPECT_EQ(recovered.outcome, c_RecoveryOutcome::RecoveredTornTail) << recovered.error;
        EXPECT_TRUE(SameImage(recovered.image, beforeLastStep));
    }
}

TEST_F(RecoveryJournal, DamageBeforeTheEndOrAChangedSourceIsRefused)
{
    const c_MapSource source = SavedSource();
    {
        c_JournalledMap map(m_Dir.Path(), source, SourceMap());
        PaintSession(map.document);
        map.Flush();
        // Copied aside while the journal is still open, because letting go of a journal can delete
        // its file.
        WriteWholeFile(m_Dir.File("whole.journal"), ReadWholeFile(Journal()));
    }
    std::string damaged = ReadWholeFile(m_Dir.File("whole.journal"));
    // Flips one bit in the middle. Whole steps come after it, so this is not a torn tail, and the
    // journal is refused rather than recovered in part.
    damaged[damaged.size() / 2] ^= 0x01;
    WriteWholeFile(Journal(), damaged);
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::Damaged);
    WriteWholeFile(Journal(), "not a journal at all, and long enough to hold a record frame");
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::Damaged);

    const std::string map = ReadWholeFile(m_Dir.File("map.png"));
    // Puts the undamaged journal back, so that only the map file can be the cause of the outcomes
    // below.
    WriteWholeFile(Journal(), ReadWholeFile(m_Dir.File("whole.journal")));
    // One byte after the end of the PNG is enough to count as a change, and a missing file is
    // reported in the same way.
    WriteWholeFile(m_Dir.File("map.png"), map + "x");
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::SourceChanged);
    std::remove(m_Dir.File("map.png").c_str());
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::SourceChanged);
    EXPECT_EQ(ReadWholeFile(Journal()), ReadWholeFile(m_Dir.File("whole.journal"))) << "only read";
}

// A full disk: said once, the journal still ends in a whole step, and
// painting goes on.
TEST_F(RecoveryJournal, AFullDiskIsSaidOnceAndLeavesAWholeJournal)
{
    c_JournalledMap map(m_Dir.Path(), c_MapSource::NewMap(kSide), CreateBlackMap(kSide));
    Stroke(map.document, *wxRED, {{10, 10}, {50, 50}});
    map.Flush();
    const std::string whole = ReadWholeFile(Journal());

    // By default this signal ends the process when a file grows past its limit; when it is
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Leaves room for 16 more bytes, so the next step can be begun but not finished, and the part
    // written has to be taken off again. Only the soft limit is lowered, so it can be raised back
    // afterwards.
    small.rlim_cur = whole.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Stroke(map.document, *wxBLUE, {{500, 500}, {1500, 1500}});
    Stroke(map.document, *wxGREEN, {{700, 500}, {1700, 1500}});
    // Nothing between setting and restoring the limit may return early, hence EXPECT and not
    // ASSERT: the limit holds for the whole process and would spoil later tests.
    EXPECT_FALSE(map.document.Journal()->Flush()) << "the journal does not hold them";
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);

    // Two strokes could not be written, but only one problem is reported.
    ASSERT_EQ(map.problems.size(), 1u);
    EXPECT_NE(map.problems[0].find(Journal()), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Journal()), whole);
    // Recovered, not RecoveredTornTail: no part of the failed steps is left at the end.
    EXPECT_EQ(RecoverJournal(Journal()).outcome, c_RecoveryOutcome::Recovered);
}

namespace
{
// Linux lists each thread of the process here as a folder named by its thread id.
std::set<std::string> ThreadsOfThisProcess()
{
    std::set<std::string> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        threads.insert(entry.path().filename().string());
    return threads;
}
}

// On a machine whose cores are all busy, a journal thread of lower priority
// than the painting got a tenth of a core and fell seconds behind.
TEST_F(RecoveryJournal, ItsThreadHasThePaintingsShareOfTheProcessor)
{
    // Must be taken before the map is made, so that the journal's thread is the only new entry.
    const std::set<std::string> before = ThreadsOfThisProcess();
    c_JournalledMap map(m_Dir.Path(), c_MapSource::NewMap(kSide), CreateBlackMap(kSide));
    Stroke(map.document, *wxRED, {{10, 10}});
    map.Flush();
    std::vector<std::string> started;
    for (const std::string& thread : ThreadsOfThisProcess())
        if (before.count(thread) == 0)
            started.push_back(thread);
    ASSERT_EQ(started.size(), 1u) << "the journal's thread";
    // getpriority may rightly return -1, so an error can only be told from errno, which has to be
    // cleared first.
    errno = 0;
    const int painting = getpriority(PRIO_PROCESS, 0);
    // On Linux each thread has its own nice value, and a thread id is accepted in place of a
    // process id.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(std::stoi(started[0]))), painting);
    EXPECT_EQ(errno, 0);
}

namespace
{
// A program that journals one step and dies without tidying up. The
// child starts the journal's thread, so the fork comes before this
// process starts any: a child of a process with threads may only exec.
void JournalAndDie(const std::string& folder)
{
    if (fork() != 0)
        return;
    auto* recovery = new c_RecoveryFolder(folder);
    auto* document = new c_MapDocument(CreateBlackMap(kSide), std::make_shared<c_HistoryBudget>());
    document->SetJournal(std::make_unique<c_MapJournal>(recovery->NewJournalPath(),
                                                        c_JournalHead{c_MapSource::NewMap(kSide), "Gone"}));
    Stroke(*document, *wxRED, {{10, 10}});
    // The journal's thread ends with the process, so the step must be on disk before _exit.
    document->Journal()->Flush();
    // Runs no destructors or exit handlers, so the journal stays behind, and the child never goes
    // on into the parent's test.
    _exit(0);
}
}

TEST_F(RecoveryJournal, OnlyJournalsOfGoneProgramsAreFound)
{
    const std::string folder = m_Dir.File("state/zone-painter/recovery");
    JournalAndDie(folder);
    int status = 0;
    // Waits until the child has ended; until then its journal would not count as left behind.
    wait(&status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // first, second and third each play a running program, though all live in this process, so a
    // journal's hold has to work between objects and not just between processes.
    c_RecoveryFolder first(folder);
    ASSERT_TRUE(first.IsOk());
    c_MapDocument running(CreateBlackMap(kSide), std::make_shared<c_HistoryBudget>());
    running.SetJournal(std::make_unique<c_MapJournal>(first.NewJournalPath(),
                                                      c_JournalHead{c_MapSource::NewMap(kSide), "Running"}));
    Stroke(running, *wxRED, {{10, 10}});
    running.Journal()->Flush();

    c_RecoveryFolder second(folder);
    {
        // Holds the journals it found for as long as it lives, which is why the third folder finds
        // none.
        c_LeftJournals left = second.FindLeftJournals();
        ASSERT_EQ(left.Paths().size(), 1u) << "the gone program's journal, not the running one's";
        EXPECT_EQ(RecoverJournal(left.Paths()[0]).head.title, "Gone");
        c_RecoveryFolder third(folder);
        EXPECT_TRUE(third.FindLeftJournals().Paths().empty()) << "held by the second program";
        left.RemoveAll();
    }
    // The hold ended with the block above, so an empty list now shows that the journal was really
    // removed.
    EXPECT_TRUE(second.FindLeftJournals().Paths().empty());
    EXPECT_TRUE(FileExists(running.Journal()->Path())) << "the running program's journal is untouched";
    EXPECT_EQ(RecoverJournal(running.Journal()->Path()).head.title, "Running");
}
