// Tools > Check Map, Tools > Clean Up Specks and Biome > Export Biome Masks:
// the checks a game's build pipeline runs, at hand in the windows.
#include "app/ZonePainterFrame.h"

#include "app/FileQuestion.h"
#include "common/LogText.h"
#include "check/BiomeMasks.h"
#include "check/ImageRows.h"
#include "check/SmallRegionCleanup.h"
#include "common/NarrowText.h"
#include "dialogs/FolderDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/CheckMapWindow.h"
#include "image/MapEditedEvent.h"

#include <wx/filedlg.h>
#include <wx/utils.h>

namespace
{
const c_FileQuestion kRulesQuestion{"Select a rules file", "Rules files (*.txt;*.rules)|*.txt;*.rules|All files|*",
                                    wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg", "Rules"};
}

void cZonePainterFrame::OnCheckMap(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    // The window is made once and reused for later checks until it is closed.
    if (m_CheckMapWindow == nullptr)
    {
        // The second callback checks the map of the last report again if there still is one, and
        // the active map otherwise. That may be null, which ShowMapCheck accepts.
        m_CheckMapWindow = new c_CheckMapWindow(
            this, {[this] { LoadCheckRules(); },
                   [this] { ShowMapCheck(m_CheckedMap ? m_CheckedMap.get() : GetActiveImageFrame()); },
                   [this](const wxPoint& pixel) { CentreActiveMapOn(pixel); }});
        m_CheckMapWindow->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // Clearing the pointer makes the next Check Map build a new window, and makes
            // ShowMapCheck and OnMapEdited do nothing until then.
            m_CheckMapWindow = nullptr;
            event.Skip();
        });
        m_CheckMapWindow->PlaceBeside(*imageFrame);
    }
    // The report is filled in before the window is shown or raised.
    ShowMapCheck(imageFrame);
    m_CheckMapWindow->Show();
    m_CheckMapWindow->Raise();
}

void cZonePainterFrame::ShowMapCheck(cBiomeImageFrame* imageFrame)
{
    if (imageFrame == nullptr || m_CheckMapWindow == nullptr)
        return;
    c_CheckSettings settings{m_Palette, m_CheckRules, {}};
    wxString rulesText = m_CheckRulesPath.empty() ? wxString("No rules loaded: off-palette pixels only")
                                                  : "Rules : " + m_CheckRulesPath;
    std::string error;
    // The rules are resolved against the current palette at each check, as the palette may have
    // changed since they were loaded. A failure does not stop the check: the error goes to the log
    // and, in brackets, after the rules path in the window.
    if (!ResolveNeverTouching(settings.rules, settings.palette, settings.neverTouching, error))
    {
        rulesText += " (" + wxString(error) + ")";
        Log("Check Map : " + m_CheckRulesPath + " : " + wxString(error) + "\n");
    }
    c_MapCheck check;
    {
        wxBusyCursor busy;
        check = CheckMapImage(imageFrame->GetCanvas()->GetImage(), imageFrame->GetDocumentTitle(), settings);
    }
    m_CheckMapWindow->ShowCheck(check, rulesText);
    // Remembered so that OnMapEdited can tell whether an edit concerns the map in the report.
    m_CheckedMap = imageFrame;
}

// Only a change of pixels makes the report stale, not a save.
void cZonePainterFrame::OnMapEdited(c_MapEditedEvent& event)
{
    // Skipped first, so that other handlers get the event whichever way this one returns.
    event.Skip();
    if (m_CheckMapWindow == nullptr || !m_CheckedMap || event.Changed().IsEmpty())
        return;
    // The event may come from a window inside the map's frame, so the parents are climbed until
    // the checked map is met. An edit of another map reaches the top without a match and leaves
    // the report alone.
    for (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window != nullptr;
         window = window->GetParent())
        if (window == m_CheckedMap.get())
        {
            m_CheckMapWindow->ShowMapChanged();
            return;
        }
}

void cZonePainterFrame::LoadCheckRules()
{
    const std::optional<wxString> chosen = AskForFileInItsFolder(m_CheckMapWindow, kRulesQuestion);
    if (!chosen)
        return;
    // The file is read into a local, so a failed load keeps the rules and path already in use.
    c_CheckRules rules;
    std::string error;
    // The leading :: is needed: inside the class, the plain name would find this method instead of
    // the free function.
    if (!::LoadCheckRules(NativePath(*chosen), rules, error))
    {
        Log("Load Rules : " + *chosen + " : " + wxString(error) + "\n");
        ShowLogWindow();
        return;
    }
    m_CheckRules = rules;
    m_CheckRulesPath = *chosen;
    Log("Loaded rules : " + *chosen + "\n");
    ShowMapCheck(GetActiveImageFrame());
}

void cZonePainterFrame::CentreActiveMapOn(const wxPoint& pixel)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->GetCanvas()->CentreOn(pixel);
}

void cZonePainterFrame::OnCleanUpSpecks(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    // A smallest region of 0 means that no limit is set, as when no rules are loaded, so there is
    // nothing to measure specks against.
    if (m_CheckRules.smallestRegion == 0)
    {
        Log("Clean Up Specks : no rules with a smallest region loaded (Tools > Check Map > Load Rules)\n");
        return;
    }
    std::uint64_t specks = 0;
    {
        wxBusyCursor busy;
        // The count comes back through the captured reference and stays 0 if the function is not
        // run. The allowance that Recolour supplies is passed on to the cleanup unchanged.
        imageFrame->GetCanvas()->Recolour([this, &specks](wxImage& image, const RecordAllowance& allowance) {
            return CleanUpSpecks(image, m_CheckRules.smallestRegion, m_CheckRules.smallestRegionIgnoresUnpainted,
                                 specks, allowance);
        });
    }
    Log("Cleaned up " + Decimal(specks) + " specks\n");
}

void cZonePainterFrame::OnExportBiomeMasks(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_FolderDialog dialog(this, "Choose a folder for the biome masks");
    if (const wxString last = LastFolder("Masks"); !last.empty())
        dialog.SetPath(last);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    // Stored before the masks are written, so the folder is offered again even after an export
    // that failed.
    RememberFolder("Masks", dialog.GetPath());
    const wxImage& image = imageFrame->GetCanvas()->GetImage();
    c_WrittenMasks masks;
    std::string error;
    bool written = false;
    {
        wxBusyCursor busy;
        // The masks are made from the canvas's image in memory, so edits not yet saved are
        // included.
        written = WriteBiomeMasks(static_cast<std::uint32_t>(image.GetWidth()),
                                  static_cast<std::uint32_t>(image.GetHeight()), ImageRows(image), m_Palette,
                                  NativePath(dialog.GetPath()), masks, error);
    }
    if (written)
        Log("Exported " + Decimal(masks.paths.size()) + " biome masks to " + dialog.GetPath() + "\n");
    else
        Log("Export Biome Masks failed : " + wxString(error) + "\n");
}
