#pragma once

#include "raster/ViewCells.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>
#include <vector>

// Where a reference picture lies over the map and how it is shown with it.
struct c_ReferencePlacement
{
    // The map pixels the picture covers, stretched to them: its top-left
    // corner and its size, in map pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // 0 to 100 percent: of the picture above the map, or of the map above
    // the picture.
    int opacity = 50;
    bool above = true;
    bool shown = true;

    // Covering the whole map, as a reference starts.
    static c_ReferencePlacement Fitting(int mapWidth, int mapHeight);
    bool operator==(const c_ReferencePlacement& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && opacity == o.opacity
            && above == o.above && shown == o.shown;
    }
    bool operator!=(const c_ReferencePlacement& o) const { return !(*this == o); }
};

// A picture shown with a map to trace it: never part of the map.
struct c_ReferenceLayer
{
    wxString file;
    wxImage picture;
    c_ReferencePlacement placement;

    bool IsShown() const { return picture.IsOk() && placement.shown && placement.width > 0 && placement.height > 0; }
};

// For each view pixel along one side of an area, the picture's column (or
// row) it shows, or -1 where the picture does not reach.
struct c_ReferenceSamples
{
    std::vector<int> columns;
    std::vector<int> rows;
};
c_ReferenceSamples SampleReference(const c_ReferenceLayer& layer, const c_ViewCells& cells, const wxRect& area);

// Blends one view row with the picture's row: columns as sampled, the
// picture's weight 0 to 256.
void BlendReferenceRow(unsigned char* viewRow, const unsigned char* pictureRow, const std::vector<int>& columns,
                       int pictureWeight);

// The picture's weight (0 to 256) in a blend at this placement, scaled by
// percent (the overview shows it fainter).
int PictureWeight(const c_ReferencePlacement& placement, int percent = 100);
