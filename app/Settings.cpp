/*
 * Finds, reads and writes the settings file, holding its contents in a wxFileConfig between the
 * two. Loading starts from an empty configuration and replaces it only when the whole file parses
 * without a report, so callers get either the file's settings or the defaults. Whatever goes wrong
 * while loading ends up in m_Problem, and m_MayWrite records whether Save may touch the file.
 */
#include "app/Settings.h"

#include "common/RegularFile.h"
#include "common/SafeFileWriter.h"
#include "common/ToolkitReports.h"

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Anything larger was not written by this program.
constexpr std::uint64_t kLargestSettingsFile = 1 << 20;

// Made from a stream, the configuration has no file of its own: only Save puts it on disk.
std::unique_ptr<wxFileConfig> EmptyConfig()
{
    wxMemoryInputStream nothing("", 0);
    return std::make_unique<wxFileConfig>(nothing, wxConvUTF8);
}
}

std::string DefaultSettingsFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as an unset one is, and HOME is used.
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/zone-painter/settings.ini";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/zone-painter/settings.ini";
}

// m_Config is filled before Load runs, so Config() has an object to return however loading ends.
c_Settings::c_Settings(std::string file) : m_File(std::move(file)), m_Config(EmptyConfig())
{
    Load();
}

c_Settings::~c_Settings() = default;

void c_Settings::Load()
{
    std::string bytes;
    if (!Read(bytes) || bytes.empty())
        return;
    wxString damage;
    // FromUTF8 gives an empty string for invalid text; empty files have already returned above.
    if (wxString::FromUTF8(bytes.data(), bytes.size()).empty())
        damage = "it is not UTF-8 text";
    else
    {
        c_ToolkitReports caught;
        wxMemoryInputStream in(bytes.data(), bytes.size());
        auto parsed = std::make_unique<wxFileConfig>(in, wxConvUTF8);
        damage = caught.Text();
        if (damage.empty())
            m_Config = std::move(parsed);
    }
    if (!damage.empty())
        PutDamagedFileAside(damage);
}

// A missing file is no problem: it is the first run.
bool c_Settings::Read(std::string& bytes)
{
    // Cleared so that an ENOENT left by an earlier call is not taken for a missing settings file.
    errno = 0;
    const c_FileHandle file = OpenRegularFileForReading(m_File);
    if (!file)
    {
        if (errno == ENOENT)
            return false;
        const std::string why = WhyNotARegularFile(m_File);
        if (why.empty())
            return false;
        m_Problem = "The settings file " + wxString(m_File) + " cannot be read (" + wxString(why)
                  + "): the program starts with its defaults and keeps no settings this time";
        m_MayWrite = false;
        return false;
    }
    // Up to 1048576 bytes are accepted; the limit is checked before memory is taken for them.
    const std::uint64_t size = FileBytes(file.get());
    if (size > kLargestSettingsFile)
    {
        PutDamagedFileAside("it is too large to be a settings file");
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(&bytes[0], 1, bytes.size(), file.get()) != bytes.size())
    {
        PutDamagedFileAside("it could not be read to its end");
        return false;
    }
    return true;
}

// Kept for whoever wants to look, out of the way of the settings written
// from now on.
void c_Settings::PutDamagedFileAside(const wxString& why)
{
    const std::string kept = m_File + ".damaged";
    m_Problem = "The settings file " + wxString(m_File) + " is damaged (" + why + "): the program starts with its defaults";
    // On POSIX systems the rename replaces an earlier .damaged file. If it fails, writing is
    // turned off, so that Save cannot destroy the only copy.
    if (std::rename(m_File.c_str(), kept.c_str()) == 0)
        m_Problem += "; the file is kept as " + wxString(kept);
    else
        m_MayWrite = false;
}

bool c_Settings::Save(wxString& error)
{
    // Not a failure to report: Problem() already says why nothing is kept.
    if (!m_MayWrite)
        return true;
    if (!wxFileName::DirExists(wxFileName(m_File).GetPath())
        && !wxFileName::Mkdir(wxFileName(m_File).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        error = "cannot make the folder " + wxFileName(m_File).GetPath();
        return false;
    }
    wxStringOutputStream text;
    {
        c_ToolkitReports caught;
        m_Config->Save(text, wxConvUTF8);
    }
    c_SafeFileWriter writer(m_File);
    const wxScopedCharBuffer utf8 = text.GetString().utf8_str();
    // Commit is reached only after all the bytes were written, counted in UTF-8 and not in
    // characters.
    if (!writer.IsOpen() || !writer.Write(utf8.data(), utf8.length()) || !writer.Commit())
    {
        error = wxString(writer.Error());
        return false;
    }
    return true;
}
