#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

// Every file under a folder with its contents, so that a test can tell
// exactly what an operation created, changed or removed there.
using c_FolderSnapshot = std::map<std::string, std::string>;

inline c_FolderSnapshot SnapshotFolder(const std::string& folder)
{
    c_FolderSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        files[name] = entry.is_regular_file() ? ReadWholeFile(entry.path().string()) : std::string("<not a file>");
    }
    return files;
}

// The names, other than those allowed to change, whose contents differ
// between the two snapshots or that only one of them has ("-" marks those
// that went away).
inline std::string ChangedFiles(const c_FolderSnapshot& before, const c_FolderSnapshot& after,
                                const std::set<std::string>& allowed = {})
{
    std::string changed;
    for (const auto& [name, contents] : after)
    {
        const auto old = before.find(name);
        if (allowed.count(name) == 0 && (old == before.end() || old->second != contents))
            changed += (changed.empty() ? "" : " ") + name;
    }
    for (const auto& [name, contents] : before)
    {
        if (allowed.count(name) == 0 && after.count(name) == 0)
            changed += (changed.empty() ? "-" : " -") + name;
    }
    return changed;
}
