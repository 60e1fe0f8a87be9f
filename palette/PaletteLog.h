#pragma once

#include "common/LogFile.h"
#include "palette/PaletteEntry.h"

#include <cstddef>

// "palette.log" in the working directory: the lines of the latest palette
// load.
class c_PaletteLog
{
public:
    void EntryAdded(std::size_t index, const c_PaletteEntry& entry);
    void EmptyLine();
    void LoadSucceeded(const wxString& path);
    void LoadFailed(const wxString& path);

private:
    c_LogFile m_File{"palette.log"};
};
