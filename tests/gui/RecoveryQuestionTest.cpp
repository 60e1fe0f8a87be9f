/*
 * Checks what the main frame does with journals left by a program that is gone, once the user
 * answers Recover or Discard. The fixture starts the frame and then leaves three journals in the
 * recovery folder: one that can be read, one that is no journal and one whose only step has a
 * damaged length. Each test calls OfferRecovery under a scripted answer and compares the map
 * windows, the files in the folder and, where something is kept, the log. Two tests change the
 * setting first, one by replacing the third journal and one by limiting the size of files the
 * process may write.
 */
#include "GuiTestSupport.h"

#include "document/HistoryBudget.h"
#include "document/MapDocument.h"
#include "document/RecoveryFolder.h"
#include "brushes/PaintBrushList.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "raster/BlackMap.h"

#include <algorithm>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
// Answers the recovery question and keeps what it asked.
class ExpectRecoveryQuestion : public wxExpectModalBase<wxMessageDialog, ExpectRecoveryQuestion>
{
public:
    // OnInvoked is const, so what the dialog asked leaves through the two pointers; their targets
    // must live until the dialog has been answered.
    ExpectRecoveryQuestion(int answer, c_ShownMessageBox* shown, wxString* yesNo)
        : m_Answer(answer), m_Shown(shown), m_YesNo(yesNo)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_Shown->message = dialog->GetMessage();
        *m_YesNo = dialog->GetYesLabel() + "/" + dialog->GetNoLabel();
        return m_Answer;
    }

private:
    int m_Answer;
    c_ShownMessageBox* m_Shown;
    wxString* m_YesNo;
};

// What a program that is gone left: a 4K map, new or opened from an
// all-black file, with one stroke, its journal under a name of no running
// program.
wxImage LeaveJournal(const std::string& folder, const std::string& name,
                     const c_MapSource& source = c_MapSource::NewMap(4096), const std::string& title = "Biome Image")
{
    // The pixels start black whatever the source says, so a source that names a file needs an
    // all-black 4096 map in that file.
    c_MapDocument document(CreateBlackMap(4096), std::make_shared<c_HistoryBudget>());
    document.SetJournal(
        std::make_unique<c_MapJournal>(folder + "/" + name + ".tmp", c_JournalHead{source, title}));
    c_BrushTip tip;
    tip.SetColour(*wxRED);
    tip.SetBrush(MakeBuiltInBrush());
    document.StartStroke(tip, {100, 100});
    document.ContinueStroke(tip, {900, 300});
    document.EndStroke();
    document.Journal()->Flush();
    // The journal is written under a .tmp name and its flushed bytes are copied to the final name
    // while the document still lives, so the copy does not depend on what becomes of the
    // document's own file.
    WriteWholeFile(folder + "/" + name, ReadWholeFile(folder + "/" + name + ".tmp"));
    // Copy() gives the caller pixels of its own, which it can compare with the recovered map after
    // the document is gone.
    return document.Image().Copy();
}

std::vector<cBiomeImageFrame*> MapWindows(cZonePainterFrame* frame)
{
    std::vector<cBiomeImageFrame*> maps;
    for (wxWindow* child : frame->GetClientWindow()->GetChildren())
        if (auto* map = dynamic_cast<cBiomeImageFrame*>(child))
            maps.push_back(map);
    return maps;
}

class RecoveryQuestion : public FrameTest
{
protected:
    // The journals are written after the frame has started, so nothing done at its start can have
    // seen them. The third is made from the first and must come after it.
    void SetUp() override
    {
        FrameTest::SetUp();
        StartFrame();
        m_Folder = DefaultRecoveryFolder();
        m_Painted = LeaveJournal(m_Folder, "1-a.1.journal");
        WriteWholeFile(m_Folder + "/1-a.2.journal", "damaged: not a journal, yet long enough for a record");
        WriteWholeFile(m_Folder + "/1-a.3.journal",
                       WithFirstStepLengthDamaged(ReadWholeFile(m_Folder + "/1-a.1.journal")));
    }

    // The length field of the journal's only step made larger than the
    // file: a step that cannot be read is kept, not deleted with the
    // journal.
    static std::string WithFirstStepLengthDamaged(std::string journal)
    {
        // Going through unsigned char keeps a byte of 0x80 or more from turning negative before it
        // is widened.
        const auto byte = [&](std::size_t at) { return std::size_t(static_cast<unsigned char>(journal[at])); };
        // Four bytes, lowest first: 20 01 00 00 in hexadecimal give 32 + 256 = 288.
        const std::size_t headLength = byte(8) | byte(9) << 8 | byte(10) << 16 | byte(11) << 24;
        // With a head of 288 bytes this is byte 315. It is the highest byte of the step's length,
        // so the length becomes at least 0x7F000000, about 2.1 billion, far beyond the file's end.
        journal[16 + headLength + 11] = '\x7F';
        return journal;
    }

    std::string m_Folder;
    wxImage m_Painted;
};
}

TEST_F(RecoveryQuestion, RecoverOpensWhatCanBeRecoveredAndKeepsTheRestAside)
{
    c_ShownMessageBox shown;
    wxString labels;
    wxTEST_DIALOG(m_Frame->OfferRecovery(), ExpectRecoveryQuestion(wxID_YES, &shown, &labels));
    Pump();
    // The question counts all three journals, though only one of them turns out to be readable.
    EXPECT_EQ(shown.message, "Recover 3 maps that were not saved?");
    EXPECT_EQ(labels, "Recover/Discard");

    const std::vector<cBiomeImageFrame*> maps = MapWindows(m_Frame);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->GetDocumentTitle(), "Biome Image (recovered)");
    EXPECT_TRUE(maps[0]->IsModified());
    EXPECT_EQ(maps[0]->GetTitle(), "Biome Image (recovered) *");
    // The stroke comes back as part of the map, not as a step that could be undone.
    EXPECT_FALSE(maps[0]->GetCanvas()->GetDocument().CanUndo());
    const wxImage& recovered = maps[0]->GetCanvas()->GetImage();
    EXPECT_EQ(std::memcmp(recovered.GetData(), m_Painted.GetData(), std::size_t(4096) * 4096 * 3), 0);

    EXPECT_FALSE(FileExists(m_Folder + "/1-a.1.journal"));
    // A journal that cannot be read gets .kept added to its name, and the log names it so that the
    // user can find it.
    for (const char* kept : {"1-a.2.journal.kept", "1-a.3.journal.kept"})
    {
        EXPECT_TRUE(FileExists(m_Folder + "/" + kept)) << kept;
        EXPECT_NE(LogText().Find(kept), wxNOT_FOUND) << kept;
    }
    EXPECT_TRUE(m_Frame->GetLogWindow()->IsShown());
    EXPECT_FALSE(FileExists(m_Folder + "/1-a.lock")) << "the gone program's lock goes with its journals";
}

TEST_F(RecoveryQuestion, DiscardDeletesTheJournals)
{
    c_ShownMessageBox shown;
    wxString labels;
    wxTEST_DIALOG(m_Frame->OfferRecovery(), ExpectRecoveryQuestion(wxID_NO, &shown, &labels));
    Pump();
    EXPECT_TRUE(MapWindows(m_Frame).empty());
    // Discard deletes the unreadable journals too, where Recover would set them aside.
    EXPECT_FALSE(FileExists(m_Folder + "/1-a.1.journal"));
    EXPECT_FALSE(FileExists(m_Folder + "/1-a.2.journal"));
    EXPECT_FALSE(FileExists(m_Folder + "/1-a.3.journal"));
    // Asked once: nothing is left to ask about.
    m_Frame->OfferRecovery();
}

// The title and the file are two things: Save of a recovered map writes
// the file it was opened from, and one that never had a file asks for one.
TEST_F(RecoveryQuestion, SaveOfARecoveredMapWritesTheFileItCameFromOrAsksForOne)
{
    const std::string opened = File("aa.png");
    ASSERT_TRUE(SaveFixturePng(CreateBlackMap(4096), opened));
    c_MapSource source;
    ASSERT_TRUE(c_MapSource::OfFile(opened, 4096, source));
    // This replaces the damaged third journal with a readable one, so two maps come back here and
    // only the second journal stays unreadable.
    LeaveJournal(m_Folder, "1-a.3.journal", source, opened);
    c_ShownMessageBox shown;
    wxString labels;
    wxTEST_DIALOG(m_Frame->OfferRecovery(), ExpectRecoveryQuestion(wxID_YES, &shown, &labels));
    Pump();

    const struct
    {
        wxString title;
        bool asks;
        std::string written;
        bool wasThere; // the file, before the save
    } cases[] = {
        {opened + " (recovered)", false, opened, true},
        {"Biome Image (recovered)", true, File("chosen.png"), false},
    };
    std::vector<cBiomeImageFrame*> maps = MapWindows(m_Frame);
    ASSERT_EQ(maps.size(), 2u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const auto map = std::find_if(maps.begin(), maps.end(),
                                      [&](cBiomeImageFrame* m) { return m->GetDocumentTitle() == c.title; });
        ASSERT_NE(map, maps.end());
        (*map)->Activate();
        Pump();
        // Save works on the active map, so the test stops here if another window is in front.
        ASSERT_EQ(m_Frame->GetActiveImageFrame(), *map);
        if (c.asks)
        {
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save"), ExpectFileDialog(c.written));
        }
        else
        {
            WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Save"); });
        }
        // The file is complete only when the save has finished, so this comes before anything
        // reads it.
        FinishSaves(m_Frame);
        const wxImage& image = (*map)->GetCanvas()->GetImage();
        if (c.wasThere)
        {
            // The file held a black map before: only its pixels tell it was written.
            const wxImage saved(c.written, wxBITMAP_TYPE_PNG);
            ASSERT_TRUE(saved.IsOk());
            EXPECT_EQ(std::memcmp(saved.GetData(), image.GetData(), std::size_t(4096) * 4096 * 3), 0);
        }
        else
        {
            // Nothing was at this path before, so a PNG of the right size is proof enough that the
            // save wrote it.
            EXPECT_TRUE(IsPngOfSize(c.written, image.GetSize()));
        }
        EXPECT_EQ((*map)->GetTitle(), c.written);
        EXPECT_FALSE((*map)->IsModified());
        // The first title is already a full path, such as one ending in "aa.png (recovered)"; the
        // other is a bare name and is looked for in the test's own folder.
        const std::string named = c.title.StartsWith("/") ? c.title.ToStdString() : File(c.title.ToStdString());
        EXPECT_FALSE(FileExists(named)) << "a file named after the title";
    }
}

// The new journal of a recovered map cannot be written (the process may
// write no file beyond 64 bytes, as on a full disk): the old one stays
// where a next start finds it, and the log says so.
TEST_F(RecoveryQuestion, RecoverKeepsTheOldJournalWhenTheNewCannotBeWritten)
{
    const std::string old = m_Folder + "/1-a.1.journal";
    // Read before the limit is set, as the measure for the comparison at the end.
    const std::string journal = ReadWholeFile(old);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write fail with an error the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    c_ShownMessageBox shown;
    wxString labels;
    wxTEST_DIALOG(m_Frame->OfferRecovery(), ExpectRecoveryQuestion(wxID_YES, &shown, &labels));
    // The limit holds for every file the process writes, so it is lifted before the checks, and
    // before the signal gets its default action back.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    Pump();

    ASSERT_EQ(MapWindows(m_Frame).size(), 1u) << "the map is recovered all the same";
    // Compared inside EXPECT_TRUE, so a failure does not print the journal's binary content.
    EXPECT_TRUE(ReadWholeFile(old) == journal) << "the old journal is kept as it was";
    EXPECT_NE(LogText().Find("Recovered Biome Image : its recovery journal cannot be written anew, so the old one is "
                             "kept : " + old),
              wxNOT_FOUND)
        << LogText();
    EXPECT_NE(LogText().Find("Cannot write the recovery journal"), wxNOT_FOUND) << "and why";
    EXPECT_TRUE(m_Frame->GetLogWindow()->IsShown());
    {
        c_RecoveryFolder next(m_Folder);
        c_LeftJournals left = next.FindLeftJournals();
        // A fresh look at the folder finds one journal: the two unreadable ones are no longer
        // among those offered.
        ASSERT_EQ(left.Paths().size(), 1u) << "a next start finds the old journal";
        EXPECT_EQ(left.Paths()[0], old);
    }
    std::remove(old.c_str());
}
