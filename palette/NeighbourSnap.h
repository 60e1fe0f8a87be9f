#pragma once

#include "palette/Palette.h"
#include "raster/Recolouring.h"

#include <wx/image.h>

// Gives each off-palette pixel of the map a colour of the palette or black,
// chosen by where it lies:
// 1. a colour within 8 of exactly one palette colour or black in every
//    channel takes that colour (shifted by another program, picked by eye);
// 2. otherwise the nearest by RGB among the colours of its 8 neighbours that
//    are black or on the palette (an anti-aliased edge is a blend of its two
//    sides); ties go to the more common among those neighbours, then to the
//    first entry;
// 3. a pixel with no such neighbour waits for its neighbours to settle, so a
//    wide anti-aliased band fills in from its edges; one that never gets
//    one takes the nearest of the palette colours and black.
// Returns what changed, for undo.
// The record grows only as far as the allowance lets it.
c_Recolouring SnapOffPalettePixels(wxImage& image, const c_Palette& palette, const RecordAllowance& allowance = {});
