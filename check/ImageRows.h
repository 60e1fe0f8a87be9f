#pragma once

#include "check/BiomeMasks.h"
#include "check/MapCheck.h"

#include <wx/image.h>

// The rows of a map held in memory, for the checks and masks that read maps
// row by row: each row packed as it is asked for, so the map is not copied.
MapRowSource ImageRows(const wxImage& image);

// The check of a map held in memory, the same as of its file.
c_MapCheck CheckMapImage(const wxImage& image, const wxString& title, const c_CheckSettings& settings);
