#pragma once

#include "palette/PaletteEntry.h"

#include <cstdint>
#include <vector>

// The ordered list of named colours the user paints with. Entry i is palette
// bar button i, so entries never move: the list only grows by AddEntry or is
// replaced as a whole by Load.
class c_Palette
{
public:
    c_Palette();

    unsigned Count() const { return static_cast<unsigned>(entries.size()); }
    bool GetEntry(std::uint32_t index, c_PaletteEntry& entry);
    wxColour GetColour(std::uint32_t index) const;
    bool AddEntry(const wxString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Both return the new error flag: true when the operation failed.
    // Without writeLog, "palette.log" is left alone.
    bool Load(const wxString& path, bool writeLog = true);
    bool Save(const wxString& path);

    // Why the last Save failed, for the user's log; empty after a success.
    const std::string& SaveError() const { return saveError; }

    bool error = true;
    std::vector<c_PaletteEntry> entries;

private:
    std::string saveError;
};
