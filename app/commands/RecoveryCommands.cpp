#include "app/ZonePainterFrame.h"

#include "document/JournalRecovery.h"
#include "document/RecoveryFolder.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"

#include <wx/msgdlg.h>

#include <optional>

namespace
{
// The old journal goes only once the new one holds its steps on disk:
// until then it is all a next start could recover from.
bool CarryStepsOn(c_MapDocument& document, std::string stepRecords)
{
    if (document.Journal() == nullptr)
        return false;
    document.Journal()->Adopt(std::move(stepRecords));
    return document.Journal()->Flush();
}
}

void cZonePainterFrame::AttachJournal(cBiomeImageFrame* frame, const c_MapSource& source)
{
    if (!m_Recovery->IsOk())
        return;
    // Told on the journal's own thread; the log is the window thread's.
    auto report = [this](const std::string& line) { CallAfter([this, line] { Log(wxString::FromUTF8(line) + "\n"); }); };
    frame->GetCanvas()->GetDocument().SetJournal(std::make_unique<c_MapJournal>(
        m_Recovery->NewJournalPath(), c_JournalHead{source, std::string(frame->GetDocumentTitle().utf8_str())},
        report));
}

void cZonePainterFrame::OfferRecovery()
{
    c_LeftJournals left = m_Recovery->FindLeftJournals();
    if (left.Paths().empty())
        return;
    wxMessageDialog question(this, wxString::Format("Recover %zu maps that were not saved?", left.Paths().size()),
                             "Zone Painter", wxYES_NO | wxICON_QUESTION);
    question.SetYesNoLabels("Recover", "Discard");
    if (question.ShowModal() != wxID_YES)
    {
        Log(wxString::Format("Discarded %zu maps that were not saved\n", left.Paths().size()));
        left.RemoveAll();
        return;
    }
    for (const std::string& journal : std::vector<std::string>(left.Paths()))
        RecoverMap(journal, left);
}

// A journal that cannot be recovered is set aside rather than deleted:
// the changes in it may still be worth something to someone.
void cZonePainterFrame::RecoverMap(const std::string& journal, c_LeftJournals& left)
{
    const wxString journalName = wxString::FromUTF8(journal);
    std::optional<c_LongWork> work;
    c_RecoveredMap map = RecoverJournal(journal, [&](std::uint32_t width, std::uint32_t) {
        work.emplace(this, "Recovering " + journalName, static_cast<long>(width));
        return work->Progress();
    });
    work.reset();
    const wxString title = wxString::FromUTF8(map.head.title);
    switch (map.outcome)
    {
    case c_RecoveryOutcome::Empty:
        left.Remove(journal);
        return;
    case c_RecoveryOutcome::Damaged:
    case c_RecoveryOutcome::SourceChanged:
        Log("Cannot recover " + (title.empty() ? journalName : title) + " : " + wxString::FromUTF8(map.error)
            + " : its journal is kept as " + wxString::FromUTF8(left.KeepAside(journal)) + "\n");
        ShowLogWindow();
        return;
    case c_RecoveryOutcome::RecoveredTornTail:
        Log("The recovery journal of " + title + " ends in a step cut short : recovered up to the step before it\n");
        break;
    case c_RecoveryOutcome::Recovered:
        break;
    }
    // Save writes the file the map came from, so the title names it.
    const wxString file(map.head.source.path.c_str(), *wxConvFileName);
    auto* frame = new cBiomeImageFrame(this, MapWindowLinks(), (file.empty() ? title : file) + " (recovered)",
                                       map.image, file);
    map.image = wxImage();
    c_MapDocument& document = frame->GetCanvas()->GetDocument();
    document.MarkUnsaved();
    AttachJournal(frame, map.head.source);
    const bool carriedOn = CarryStepsOn(document, std::move(map.stepRecords));
    OpenImageFrame(frame);
    if (carriedOn)
    {
        left.Remove(journal);
        Log("Recovered " + title + "\n");
        return;
    }
    Log("Recovered " + title + " : its recovery journal cannot be written anew, so the old one is kept : " + journalName
        + "\n");
    ShowLogWindow();
}
