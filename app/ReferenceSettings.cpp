/*
 * Keeps a list of map files and their reference pictures in the settings, as numbered groups
 * /References/1, /References/2 and so on, the map remembered last coming first. Both public
 * functions read the whole list afresh, and RememberReference writes it all back, which keeps the
 * numbers without gaps.
 */
#include "app/ReferenceSettings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kGroup = "/References";
constexpr std::size_t kMostMaps = 100;
constexpr long kFarthest = 1 << 20;

using c_Entry = std::pair<wxString, c_RememberedReference>;

// Leaves value alone and returns false when the key is missing or the number is out of range. The
// range is checked before the cast narrows it.
bool ReadNumber(wxConfigBase& config, const char* key, long least, long most, int& value)
{
    long read = 0;
    if (!config.Read(key, &read) || read < least || read > most)
        return false;
    value = static_cast<int>(read);
    return true;
}

// Reads relative to the path ReadEntries has set. One bad field rejects the whole entry: an
// Opacity of 101 or a Width of 0 gives nothing, while a missing Above or Shown counts as true.
std::optional<c_Entry> ReadEntry(wxConfigBase& config)
{
    c_Entry entry;
    c_ReferencePlacement& at = entry.second.placement;
    if (!config.Read("Map", &entry.first) || !config.Read("File", &entry.second.file) || entry.first.empty()
        || entry.second.file.empty() || !ReadNumber(config, "Opacity", 0, 100, at.opacity)
        || !ReadNumber(config, "X", -kFarthest, kFarthest, at.x) || !ReadNumber(config, "Y", -kFarthest, kFarthest, at.y)
        || !ReadNumber(config, "Width", 1, kFarthest, at.width) || !ReadNumber(config, "Height", 1, kFarthest, at.height))
        return std::nullopt;
    at.above = config.ReadBool("Above", true);
    at.shown = config.ReadBool("Shown", true);
    return entry;
}

std::vector<c_Entry> ReadEntries(wxConfigBase& config)
{
    std::vector<c_Entry> entries;
    for (std::size_t i = 1; i <= kMostMaps; ++i)
    {
        const wxString group = wxString(kGroup) + "/" + wxString::Format("%zu", i);
        // The first missing number ends the list; an entry that is present but unusable is only
        // skipped.
        if (!config.HasGroup(group))
            break;
        config.SetPath(group);
        if (std::optional<c_Entry> entry = ReadEntry(config))
            entries.push_back(*entry);
        config.SetPath("/");
    }
    return entries;
}

void WriteEntries(wxConfigBase& config, const std::vector<c_Entry>& entries)
{
    // Groups left from a longer list would otherwise be read again.
    config.DeleteGroup(kGroup);
    for (std::size_t i = 0; i < entries.size() && i < kMostMaps; ++i)
    {
        config.SetPath(wxString(kGroup) + "/" + wxString::Format("%zu", i + 1));
        const c_ReferencePlacement& at = entries[i].second.placement;
        config.Write("Map", entries[i].first);
        config.Write("File", entries[i].second.file);
        config.Write("Opacity", at.opacity);
        config.Write("X", at.x);
        config.Write("Y", at.y);
        config.Write("Width", at.width);
        config.Write("Height", at.height);
        config.Write("Above", at.above);
        config.Write("Shown", at.shown);
        config.SetPath("/");
    }
}
}

std::optional<c_RememberedReference> RememberedReference(wxConfigBase& config, const wxString& mapFile)
{
    for (const c_Entry& entry : ReadEntries(config))
        if (entry.first == mapFile)
            return entry.second;
    return std::nullopt;
}

void RememberReference(wxConfigBase& config, const wxString& mapFile,
                       const std::optional<c_RememberedReference>& reference)
{
    std::vector<c_Entry> entries = ReadEntries(config);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&mapFile](const c_Entry& entry) { return entry.first == mapFile; }),
                  entries.end());
    // With A, B, C kept, remembering B gives B, A, C. With 100 maps kept, a new one makes 101 and
    // WriteEntries drops the last.
    if (reference)
        entries.insert(entries.begin(), {mapFile, *reference});
    WriteEntries(config, entries);
}
