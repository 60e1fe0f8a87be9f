#pragma once

#include "palette/PaletteEntry.h"

#include <cstddef>
#include <fstream>
#include <string>

// "palette.log" in the working directory: the lines of the latest palette
// load. Opening empties it; when it cannot be opened the lines are dropped.
// Each line is flushed so that the log is complete even if the program dies.
class c_PaletteLog
{
public:
    c_PaletteLog();

    void EntryAdded(std::size_t index, const c_PaletteEntry& entry);
    void EmptyLine();
    void LoadSucceeded(const wxString& path);
    void LoadFailed(const wxString& path);

private:
    std::ofstream m_File;
};
