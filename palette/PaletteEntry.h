#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// A named biome colour; only its red, green and blue carry meaning.
struct c_PaletteEntry
{
    wxString name;
    wxColour colour;
};
