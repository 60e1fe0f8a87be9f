// Biome > Open Recent: the maps last opened or saved, kept between runs.
#include "app/ZonePainterFrame.h"

#include "app/Settings.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace
{
constexpr const char* kRecentMapsGroup = "/RecentMaps";
// Both ends of the id range count, hence the 1: ids 10 to 18 would make nine maps.
constexpr int kRecentMaps = ID_RECENT_MAP_LAST - ID_RECENT_MAP_FIRST + 1;

// The list as the settings keep it, one entry a map.
void LoadList(wxFileHistory& history, wxConfigBase& config)
{
    // Load reads from the config's current path, which is put back to the root afterwards so that
    // later relative keys do not land in this group.
    config.SetPath(kRecentMapsGroup);
    history.Load(config);
    config.SetPath("/");
}

void SaveList(wxFileHistory& history, wxConfigBase& config)
{
    // Emptied first, so that the group holds nothing but what the history writes now.
    config.DeleteGroup(kRecentMapsGroup);
    config.SetPath(kRecentMapsGroup);
    history.Save(config);
    config.SetPath("/");
}
}

// After the Biome menu's own items and Save.
void cZonePainterFrame::AddRecentMaps()
{
    m_RecentMaps = std::make_unique<wxFileHistory>(kRecentMaps, ID_RECENT_MAP_FIRST);
    auto* recent = new wxMenu();
    // The menu is attached before the list is loaded, so that loading fills it. LoadSettings must
    // have made m_Settings by now, and the menu bar must already have its Biome menu.
    m_RecentMaps->UseMenu(recent);
    LoadList(*m_RecentMaps, m_Settings->Config());
    m_MenuBar->GetMenu(m_MenuBar->FindMenu("Biome"))->Append(ID_OPEN_RECENT, "Open Recent", recent);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnOpenRecent, this, ID_RECENT_MAP_FIRST, ID_RECENT_MAP_LAST);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_RecentMaps->GetCount() > 0); },
         ID_OPEN_RECENT);
}

void cZonePainterFrame::OnOpenRecent(wxCommandEvent& event)
{
    const size_t index = static_cast<size_t>(event.GetId() - ID_RECENT_MAP_FIRST);
    if (index >= m_RecentMaps->GetCount())
        return;
    Log("Selected Biome->Open Recent\n");
    // A copy, since the entry is removed below while the message still needs its path.
    const wxString path = m_RecentMaps->GetHistoryFile(index);
    if (wxFileName::FileExists(path))
    {
        OpenMapFile(path);
        return;
    }
    m_RecentMaps->RemoveFileFromHistory(index);
    SaveList(*m_RecentMaps, m_Settings->Config());
    SaveSettings();
    const wxString gone = "The map " + path + " is no longer there: it is taken off Open Recent.";
    Log(gone + "\n");
    wxMessageBox(gone, "ERROR MESSAGE", wxOK | wxICON_ERROR, this, 60, 60);
}

void cZonePainterFrame::RememberRecentMap(const wxString& path)
{
    // A map already at the top needs no change. Otherwise only the config is updated here; the
    // callers follow with SaveSettings.
    if (m_RecentMaps->GetCount() > 0 && m_RecentMaps->GetHistoryFile(0) == path)
        return;
    m_RecentMaps->AddFileToHistory(path);
    SaveList(*m_RecentMaps, m_Settings->Config());
}

void cZonePainterFrame::MapFileOpened(cBiomeImageFrame* imageFrame, const wxString& path)
{
    RememberRecentMap(path);
    SaveSettings();
    RestoreReference(imageFrame);
}

// The map's reference goes with it to its new name.
void cZonePainterFrame::MapFileSaved(cBiomeImageFrame* imageFrame, const wxString& path)
{
    // RememberReference files the reference under the window's present path, so FinishSave calls
    // SavedAs before this. One SaveSettings at the end then covers both changes.
    RememberRecentMap(path);
    RememberReference(imageFrame);
    SaveSettings();
}
