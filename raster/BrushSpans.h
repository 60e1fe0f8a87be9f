#pragma once

#include "raster/LineRuns.h"
#include "raster/RowSpans.h"

#include <wx/image.h>

#include <utility>
#include <vector>

// A brush shape as the runs of its painting (non-black) pixels, row by row.
// Once a brush has been coloured every painting pixel has the same colour,
// so stamping it along a line paints exactly the union of these runs moved
// along the line: each map pixel is written once however many stamps cover
// it, and successive stamps' near-total overlap costs nothing.
class c_BrushSpans
{
public:
    c_BrushSpans() = default;
    explicit c_BrushSpans(const wxImage& shape);

    bool IsEmpty() const { return m_Spans.empty(); }

    // Stamping with the hotspot at every pixel of the line from 'from' to
    // 'to' ('from' only when withFrom is set): the pixels of a width by
    // height map it paints, as spans by ascending row.
    c_RowSpans Sweep(long long hotspotX, long long hotspotY, c_PixelPoint from, c_PixelPoint to, bool withFrom,
                     int width, int height) const;

private:
    using c_Run = std::pair<int, int>;
    struct c_SweepLine;

    // Adds to 'edges' the starts and ends of the brush runs that reach map
    // row y; returns the columns they cover, [low, high] (low > high when
    // none do).
    std::pair<long long, long long> AddRowEdges(const c_SweepLine& line, long long y, std::vector<int>& edges) const;

    int m_Width = 0;
    int m_Height = 0;
    std::vector<c_Run> m_Spans;
    // Row r's runs are m_Spans[m_RowStart[r]] up to m_Spans[m_RowStart[r + 1]].
    std::vector<std::size_t> m_RowStart;
};
