#pragma once

// The tools a click on the map can work with; one is chosen at a time.
enum class c_ToolKind
{
    PaintBrush,
    BucketFill,
    ReplaceColour,
    PickColour,
    Eraser,
    Rectangle,
    Ellipse,
    Polygon,
    Lasso
};

constexpr int kToolKindCount = 9;

// The tool's name, as its menu item and the map window's row show it.
inline const char* ToolName(c_ToolKind kind)
{
    switch (kind)
    {
    case c_ToolKind::PaintBrush:
        return "Paint Brush";
    case c_ToolKind::BucketFill:
        return "Bucket Fill";
    case c_ToolKind::ReplaceColour:
        return "Replace Colour";
    case c_ToolKind::PickColour:
        return "Pick Colour";
    case c_ToolKind::Eraser:
        return "Eraser";
    case c_ToolKind::Rectangle:
        return "Rectangle";
    case c_ToolKind::Ellipse:
        return "Ellipse";
    case c_ToolKind::Polygon:
        return "Polygon";
    case c_ToolKind::Lasso:
        return "Lasso";
    }
    return "";
}
