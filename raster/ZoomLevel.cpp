/*
 * Builds zoom levels by changing one of the two sizes and leaving the other at 1. In and Out find
 * the neighbouring power of two and pass it to Magnified or Reduced, whose clamping stops them at
 * either end.
 */
#include "raster/ZoomLevel.h"

#include <algorithm>

namespace
{
int CeilDiv(int value, int divisor)
{
    // A partial last block counts as a whole one: 33 pixels in blocks of 32 take 2.
    return (value + divisor - 1) / divisor;
}
}

c_ZoomLevel c_ZoomLevel::Magnified(int magnification)
{
    c_ZoomLevel level;
    level.m_Magnification = std::clamp(magnification, 1, kLargestMagnification);
    return level;
}

c_ZoomLevel c_ZoomLevel::Reduced(int blockSide)
{
    c_ZoomLevel level;
    // Asking for 20 gives 16; zero or less gives 1.
    while (level.m_BlockSide * 2 <= std::min(blockSide, kLargestBlockSide))
        level.m_BlockSide *= 2;
    return level;
}

c_ZoomLevel c_ZoomLevel::Fitting(int mapWidth, int mapHeight, int viewWidth, int viewHeight)
{
    const auto fits = [&](const c_ZoomLevel& level) {
        const long long width = static_cast<long long>(CeilDiv(mapWidth, level.m_BlockSide)) * level.m_Magnification;
        const long long height = static_cast<long long>(CeilDiv(mapHeight, level.m_BlockSide)) * level.m_Magnification;
        return width <= viewWidth && height <= viewHeight;
    };
    for (int magnification = kLargestMagnification; magnification > 1; --magnification)
        if (fits(Magnified(magnification)))
            return Magnified(magnification);
    c_ZoomLevel level;
    // A map too large even at the largest block side still gets that level.
    while (!fits(level) && level.m_BlockSide < kLargestBlockSide)
        level.m_BlockSide *= 2;
    return level;
}

c_ZoomLevel c_ZoomLevel::In() const
{
    if (IsReduced())
        return Reduced(m_BlockSide / 2);
    int next = 1;
    // From 5 this runs 1, 2, 4, 8 and stops above it.
    while (next <= m_Magnification && next < kLargestMagnification)
        next *= 2;
    return Magnified(std::max(next, m_Magnification));
}

c_ZoomLevel c_ZoomLevel::Out() const
{
    if (IsReduced() || m_Magnification == 1)
        return Reduced(m_BlockSide * 2);
    int previous = 1;
    // From 5 this stops at 4, and from 8 also at 4.
    while (previous * 2 < m_Magnification)
        previous *= 2;
    return Magnified(previous);
}

wxString c_ZoomLevel::Text() const
{
    return IsReduced() ? wxString::Format("1/%d", m_BlockSide) : wxString::Format("%d", m_Magnification);
}
