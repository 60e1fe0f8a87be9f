// What the program keeps between runs: the main window's place, the log
// window's state and the folder each kind of file was last taken from.
#include "app/ZonePainterFrame.h"

#include "app/Settings.h"

#include <wx/filename.h>

namespace
{
constexpr const char* kWindowGroup = "/Window/";
constexpr const char* kLogShownKey = "/Window/LogShown";
constexpr const char* kFoldersGroup = "/Folders/";
// Beyond what any screen shows.
constexpr long kFarthest = 32767;
constexpr long kSmallestSide = 100;

// The window's geometry as the toolkit saves it, kept in the settings; a
// value no screen could show is left out, and a window never starts
// iconised.
class c_SettingsGeometry : public wxTopLevelWindow::GeometrySerializer
{
public:
    explicit c_SettingsGeometry(wxConfigBase& config) : m_Config(config) {}

    bool SaveField(const wxString& name, int value) const override
    {
        return m_Config.Write(kWindowGroup + name, value);
    }

    bool RestoreField(const wxString& name, int* value) override
    {
        long read = 0;
        if (name == "Iconized" || !m_Config.Read(kWindowGroup + name, &read) || read < -kFarthest || read > kFarthest)
            return false;
        if ((name == "w" || name == "h") && read < kSmallestSide)
            return false;
        *value = static_cast<int>(read);
        return true;
    }

private:
    wxConfigBase& m_Config;
};
}

// Without a settings file nothing here changes the start.
void cZonePainterFrame::LoadSettings()
{
    m_Settings = std::make_unique<c_Settings>(DefaultSettingsFile());
    if (!m_Settings->Problem().empty())
        Log(m_Settings->Problem() + "\n");
    AddRecentMaps();
    RestoreWindowState();
}

void cZonePainterFrame::RestoreWindowState()
{
    wxConfigBase& config = m_Settings->Config();
    if (config.HasEntry(wxString(kWindowGroup) + "w"))
    {
        c_SettingsGeometry geometry(config);
        RestoreToGeometry(geometry);
    }
    if (config.ReadBool(kLogShownKey, false))
        ShowLogWindow();
}

void cZonePainterFrame::SaveSettings()
{
    wxString error;
    if (!m_Settings->Save(error))
        Log("Cannot save the settings to " + wxString(m_Settings->File()) + " : " + error + "\n");
}

void cZonePainterFrame::SaveSession()
{
    if (!m_Settings)
        return;
    c_SettingsGeometry geometry(m_Settings->Config());
    SaveGeometry(geometry);
    m_Settings->Config().Write(kLogShownKey, m_Log != nullptr && m_Log->IsShown());
    SaveSettings();
}

wxString cZonePainterFrame::LastFolder(const char* kind) const
{
    const wxString folder = m_Settings->Config().Read(kFoldersGroup + wxString(kind), wxString());
    return !folder.empty() && wxFileName::DirExists(folder) ? folder : wxString();
}

void cZonePainterFrame::RememberFolder(const char* kind, const wxString& folder)
{
    const wxString key = kFoldersGroup + wxString(kind);
    if (folder.empty() || m_Settings->Config().Read(key, wxString()) == folder)
        return;
    m_Settings->Config().Write(key, folder);
    SaveSettings();
}

std::optional<wxString> cZonePainterFrame::AskForFileInItsFolder(wxWindow* parent, const c_FileQuestion& question)
{
    std::optional<wxString> chosen = AskForFile(parent, question, LastFolder(question.folderKind));
    if (chosen && !chosen->empty())
        RememberFolder(question.folderKind, wxFileName(*chosen).GetPath());
    return chosen;
}
