#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>
#include <string>

// $XDG_CONFIG_HOME/zone-painter/settings.ini, or ~/.config/... when unset.
std::string DefaultSettingsFile();

// What the program keeps between runs, in one file of the user's
// configuration folder, held in the toolkit's configuration class. The file
// is read once, when the object is made, and written whole, through a
// temporary file, by Save.
class c_Settings
{
public:
    explicit c_Settings(std::string file);
    ~c_Settings();
    c_Settings(const c_Settings&) = delete;
    c_Settings& operator=(const c_Settings&) = delete;

    // Why the file found could not be used, for the log; empty when it was
    // used or there was none. Its settings are then the defaults.
    const wxString& Problem() const { return m_Problem; }
    const std::string& File() const { return m_File; }

    wxConfigBase& Config() { return *m_Config; }
    const wxConfigBase& Config() const { return *m_Config; }

    // Writes the settings; false, with the reason, when they could not be.
    // A file that could not be read is never written over.
    bool Save(wxString& error);

private:
    void Load();
    bool Read(std::string& bytes);
    void PutDamagedFileAside(const wxString& why);

    std::string m_File;
    std::unique_ptr<wxFileConfig> m_Config;
    wxString m_Problem;
    bool m_MayWrite = true;
};
