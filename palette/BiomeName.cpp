/*
 * Names a single map colour through a palette lookup built anew for each call.
 */
#include "palette/BiomeName.h"

#include "palette/PaletteMatch.h"
#include "raster/PackedColour.h"

wxString BiomeNameOf(const c_Palette& palette, unsigned char red, unsigned char green, unsigned char blue)
{
    // Black is settled first, since EntryOf would report it as kNoEntry.
    if ((red | green | blue) == 0)
        return kUnpaintedName;
    const int entry = c_PaletteMatch(palette).EntryOf(PackColour(red, green, blue));
    return entry == c_PaletteMatch::kNoEntry ? wxString(kOffPaletteName) : palette.entries[std::size_t(entry)].name;
}
