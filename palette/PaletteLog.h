#pragma once

#include "common/LogFile.h"
#include "palette/PaletteEntry.h"

#include <cstddef>

// "palette.log" in the working directory: the lines of the latest palette
// load.
class c_PaletteLog
{
public:
    // Without writing, the file is left alone and the lines are dropped.
    explicit c_PaletteLog(bool write) : m_File(write ? "palette.log" : nullptr) {}

    void EntryAdded(std::size_t index, const c_PaletteEntry& entry);
    void EmptyLine();
    void LoadSucceeded(const wxString& path);
    void LoadFailed(const wxString& path);

private:
    c_LogFile m_File;
};
