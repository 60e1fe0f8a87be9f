/*
 * Keeps the list of named colours in memory. A new palette holds one black entry, and lookups and
 * additions report failure through their result and the error flag, except GetColour, which
 * answers black for an index out of range.
 */
#include "palette/Palette.h"

c_Palette::c_Palette()
    : entries{c_PaletteEntry{"Black", wxColour(0, 0, 0)}}
{
}

bool c_Palette::GetEntry(std::uint32_t index, c_PaletteEntry& entry)
{
    if (index >= entries.size())
    {
        // The caller's entry is left untouched on failure.
        error = true;
        return false;
    }
    entry = entries[index];
    error = false;
    return true;
}

wxColour c_Palette::GetColour(std::uint32_t index) const
{
    if (index >= entries.size())
        return wxColour(0, 0, 0);
    return entries[index].colour;
}

bool c_Palette::AddEntry(const wxString& name, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    for (const c_PaletteEntry& entry : entries)
    {
        // Exact comparison: "forest" and "Forest" are different colours.
        if (entry.name == name)
        {
            error = true;
            return false;
        }
    }
    entries.push_back(c_PaletteEntry{name, wxColour(red, green, blue)});
    error = false;
    return true;
}
