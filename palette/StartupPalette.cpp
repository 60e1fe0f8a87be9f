/*
 * Loads the default palette file, or else adds built-in colours.
 */
#include "palette/StartupPalette.h"

void LoadStartupPalette(c_Palette& palette, bool writeLog)
{
    palette.Load(kDefaultPaletteFile, writeLog);
    if (!palette.error)
        return;
    // A failed Load leaves the list empty, so these become entries 0 to 4.
    palette.AddEntry("Forest", 0, 64, 0);
    palette.AddEntry("Desert", 255, 228, 119);
    palette.AddEntry("Wasteland", 255, 168, 0);
    palette.AddEntry("Snow", 255, 255, 255);
    palette.AddEntry("Burnt", 186, 0, 255);
}
