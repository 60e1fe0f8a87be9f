#pragma once

#include "palette/Palette.h"

#include <ostream>

// The palette a command-line mode uses: the file, else zone_painter.pal in
// the working folder, else the built-in colours, as at start-up. False, the
// reason on err, when the file cannot be read.
bool LoadCommandLinePalette(const char* paletteFile, c_Palette& palette, std::ostream& err);
