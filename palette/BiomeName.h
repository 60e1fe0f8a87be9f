#pragma once

#include "palette/Palette.h"

#include <wx/string.h>

// What a map pixel of this colour is, as the user reads it: the name of the
// first palette entry of that colour, "Unpainted" for black (whatever the
// palette holds), or "Off palette".
wxString BiomeNameOf(const c_Palette& palette, unsigned char red, unsigned char green, unsigned char blue);
