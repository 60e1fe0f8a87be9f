#pragma once

#include "raster/Recolouring.h"

#include <wx/image.h>

#include <cstdint>

// Gives each region (4-connected pixels of one colour) of fewer than
// smallest pixels the colour most common among the pixels just outside it
// (the first met of equally common ones), all judged on the map as it was.
// Black regions are left alone when ignoreUnpainted is set. specks gets how
// many regions changed. Returns what changed, for undo.
c_Recolouring CleanUpSpecks(wxImage& image, std::uint64_t smallest, bool ignoreUnpainted, std::uint64_t& specks,
                            const RecordAllowance& allowance = {});
