/*
 * Fills the palette from the named file, or from the start-up choice when none is named; Load
 * returns true when it fails, hence the test.
 */
#include "check/CommandLinePalette.h"

#include "common/NarrowText.h"
#include "palette/StartupPalette.h"

bool LoadCommandLinePalette(const char* paletteFile, c_Palette& palette, std::ostream& err)
{
    if (paletteFile == nullptr)
    {
        LoadStartupPalette(palette, false);
        return true;
    }
    if (palette.Load(DecodeFileName(paletteFile), false))
    {
        err << "zone_painter: the palette file " << paletteFile << " cannot be read\n";
        return false;
    }
    return true;
}
