#pragma once

#include "raster/SafeColours.h"
#include "raster/ViewCells.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdint>
#include <optional>

// Ways of showing the map's biomes that help to tell them apart; the map's
// own colours are never touched.
struct c_BiomeDisplay
{
    // Empty: each colour as it is.
    c_ColourSwap safeColours;
    // Every pixel of another colour (before any swap) is dimmed.
    std::optional<std::uint32_t> highlighted;
    // A line between neighbouring map pixels that differ, where a map pixel
    // is kSmallestBorderMagnification view pixels or more across.
    bool borders = false;

    bool ChangesColours() const { return !safeColours.IsEmpty() || highlighted.has_value(); }
    bool operator==(const c_BiomeDisplay& o) const
    {
        return safeColours == o.safeColours && highlighted == o.highlighted && borders == o.borders;
    }
};

constexpr int kSmallestBorderMagnification = 4;

// A channel dimmed toward grey.
inline unsigned char Dimmed(unsigned char channel)
{
    return static_cast<unsigned char>((channel + 2 * 128) / 3);
}

// Shows one view row of map colours in the display's colours.
void ShowBiomesInRow(unsigned char* row, int width, const c_BiomeDisplay& display);

// Draws a one view pixel line along the first column (row) of a cell whose
// map pixel differs from its left (upper) neighbour, in black or, over a
// dark colour, white. view shows area of a view of map at cells.
void DrawBorders(wxImage& view, const wxRect& area, const c_ViewCells& cells, const wxImage& map);
