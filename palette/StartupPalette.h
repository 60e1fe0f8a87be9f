#pragma once

#include "palette/Palette.h"

// The palette file read at start-up from the working directory.
inline constexpr const char* kDefaultPaletteFile = "zone_painter.pal";

// Fills the palette from the default palette file, or with the five built-in
// biome colours when that file cannot be read; never a mixture of the two.
// Without writeLog, "palette.log" is left alone.
void LoadStartupPalette(c_Palette& palette, bool writeLog = true);
