#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

struct c_BrushPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const c_BrushPoint& other) const { return x == other.x && y == other.y; }
};

// How a brush was made: picked from a file or the paint bar, or made in the
// program as a solid round or square brush of a size.
enum class c_BrushForm
{
    Picked,
    Round,
    Square
};

// One paint brush: a plain value that every holder keeps its own copy of.
// Type 1 is an image brush, type 2 a point brush, type 0 the empty record.
struct c_PaintBrush
{
    wxString description;
    std::int32_t type = 0;
    wxString dataFileName;
    wxString brushFileName;
    std::int32_t pointCount = 0;
    std::uint32_t imageSizeX = 0;
    std::uint32_t imageSizeY = 0;
    std::uint32_t hotspotX = 0;
    std::uint32_t hotspotY = 0;
    wxString reserved;
    wxImage image;
    std::vector<c_BrushPoint> points;
    c_BrushForm form = c_BrushForm::Picked;
};

enum : std::int32_t
{
    BRUSH_TYPE_IMAGE = 1,
    BRUSH_TYPE_POINTS = 2
};
