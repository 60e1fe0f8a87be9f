#pragma once

#include "raster/BiomeDisplay.h"
#include "raster/ReferenceLayer.h"
#include "raster/ViewCells.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

// How a view shows its map beyond the map's own colours: never a change of
// the map.
struct c_DisplayOptions
{
    c_BiomeDisplay biomes;
    // A picture, shared and never written, shown with the map.
    c_ReferenceLayer reference;
    // The share of the reference's weight shown (the overview shows it
    // fainter).
    int referencePercent = 100;
};

// The display options applied to an area of a view already rendered from
// map (each view pixel the colour of the cell it shows): the biomes'
// colours, then the reference, then the borders. Works on view rows, never
// on the map as a whole.
void ApplyDisplayOptions(wxImage& view, const wxRect& area, const c_ViewCells& cells, const wxImage& map,
                         const c_DisplayOptions& options);
