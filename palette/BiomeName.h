#pragma once

#include "palette/Palette.h"

#include <wx/string.h>

// The names of map pixels that no palette entry names.
constexpr const char* kUnpaintedName = "Unpainted";
constexpr const char* kOffPaletteName = "Off palette";

// What a map pixel of this colour is, as the user reads it: the name of the
// first palette entry of that colour, "Unpainted" for black (whatever the
// palette holds), or "Off palette".
wxString BiomeNameOf(const c_Palette& palette, unsigned char red, unsigned char green, unsigned char blue);
