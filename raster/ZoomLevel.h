#pragma once

#include <wx/string.h>

// How a view shows the map: each map pixel magnified to a square of
// magnification screen pixels, or each square block of blockSide map pixels
// shrunk to one screen pixel. At most one of the two is above 1.
class c_ZoomLevel
{
public:
    static constexpr int kLargestMagnification = 32;
    static constexpr int kLargestBlockSide = 32;

    c_ZoomLevel() = default;
    // Clamped to 1 .. 32.
    static c_ZoomLevel Magnified(int magnification);
    // Rounded down to a power of two and clamped to 1 .. 32.
    static c_ZoomLevel Reduced(int blockSide);
    // The largest level at which a map of this size fits in the view.
    static c_ZoomLevel Fitting(int mapWidth, int mapHeight, int viewWidth, int viewHeight);

    int Magnification() const { return m_Magnification; }
    int BlockSide() const { return m_BlockSide; }
    bool IsReduced() const { return m_BlockSide > 1; }

    // One step of Zoom In and Zoom Out: 1/32 .. 1/2, then 1, 2, 4, 8, 16,
    // 32; from a magnification between those, to the nearest one of them.
    // The same level at either end.
    c_ZoomLevel In() const;
    c_ZoomLevel Out() const;

    // "8", or "1/8" below 1.
    wxString Text() const;

    bool operator==(const c_ZoomLevel& o) const
    {
        return m_Magnification == o.m_Magnification && m_BlockSide == o.m_BlockSide;
    }
    bool operator!=(const c_ZoomLevel& o) const { return !(*this == o); }

private:
    int m_Magnification = 1;
    int m_BlockSide = 1;
};
