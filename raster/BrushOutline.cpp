#include "raster/BrushOutline.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr int kSmallestOutlined = 3;
constexpr int kCrossArm = 3;

// Floor division, for cells left of or above the map.
int CellOf(int pixel, int side)
{
    return pixel >= 0 ? pixel / side : -((-pixel + side - 1) / side);
}

// The painted cells within a window of cells, with an empty cell all
// round so that every edge has two sides to compare.
class c_CellMask
{
public:
    c_CellMask(const c_PixelRect& cells) : m_Cells(cells), m_Stride(cells.width + 2),
        m_Inside(std::size_t(cells.width + 2) * (cells.height + 2), 0)
    {
    }

    void Mark(int cellX, int cellY, int endCellX)
    {
        const int first = std::max(cellX, m_Cells.x);
        const int end = std::min(endCellX, m_Cells.x + m_Cells.width);
        if (cellY < m_Cells.y || cellY >= m_Cells.y + m_Cells.height || first >= end)
            return;
        std::uint8_t* row = &m_Inside[Index(first, cellY)];
        std::fill(row, row + (end - first), 1);
    }

    bool At(int cellX, int cellY) const { return m_Inside[Index(cellX, cellY)] != 0; }
    const c_PixelRect& Cells() const { return m_Cells; }

private:
    std::size_t Index(int cellX, int cellY) const
    {
        return std::size_t(cellY - m_Cells.y + 1) * m_Stride + (cellX - m_Cells.x + 1);
    }

    c_PixelRect m_Cells;
    int m_Stride;
    std::vector<std::uint8_t> m_Inside;
};

// Collects the lines, clipped to the view.
class c_OutlineBuilder
{
public:
    c_OutlineBuilder(int viewWidth, int viewHeight) : m_View{0, 0, viewWidth, viewHeight} {}

    void Add(std::vector<c_PixelRect>& lines, const c_PixelRect& line)
    {
        const c_PixelRect shown = line.Intersect(m_View);
        if (shown.IsEmpty())
            return;
        lines.push_back(shown);
        m_Outline.bounds = m_Outline.bounds.Union(shown);
    }
    c_BrushOutline& Outline() { return m_Outline; }

private:
    c_PixelRect m_View;
    c_BrushOutline m_Outline;
};

// An edge between two cells: light on the painted side, dark on the other.
// across is the view position of the edge; from and length run along it.
void AddEdge(c_OutlineBuilder& builder, bool vertical, bool paintedBefore, int across, int from, int length)
{
    const int lightAt = paintedBefore ? across - 1 : across;
    const int darkAt = paintedBefore ? across : across - 1;
    const auto line = [&](int at) {
        return vertical ? c_PixelRect{at, from, 1, length} : c_PixelRect{from, at, length, 1};
    };
    c_BrushOutline& outline = builder.Outline();
    builder.Add(outline.dark, line(darkAt));
    builder.Add(outline.light, line(lightAt));
}

// Walks the edges across one direction, joining neighbouring edges that
// face the same way into one line.
void AddEdges(const c_CellMask& mask, bool vertical, int cellPixels, c_PixelPoint firstCell, c_OutlineBuilder& builder)
{
    const c_PixelRect& cells = mask.Cells();
    // Lines are "across" cell boundaries, each running "along" the other way.
    const int acrossBegin = vertical ? cells.x : cells.y;
    const int acrossEnd = acrossBegin + (vertical ? cells.width : cells.height);
    const int alongBegin = vertical ? cells.y : cells.x;
    const int alongEnd = alongBegin + (vertical ? cells.height : cells.width);
    const int firstAcross = vertical ? firstCell.x : firstCell.y;
    const int firstAlong = vertical ? firstCell.y : firstCell.x;
    const auto inside = [&](int across, int along) {
        return vertical ? mask.At(across, along) : mask.At(along, across);
    };
    for (int boundary = acrossBegin; boundary <= acrossEnd; ++boundary)
    {
        int runStart = 0;
        int runKind = 0;  // 0 none, 1 painted before the boundary, 2 after
        for (int along = alongBegin; along <= alongEnd; ++along)
        {
            int kind = 0;
            if (along < alongEnd)
            {
                const bool before = inside(boundary - 1, along);
                const bool after = inside(boundary, along);
                kind = before == after ? 0 : before ? 1 : 2;
            }
            if (kind == runKind)
                continue;
            if (runKind != 0)
                AddEdge(builder, vertical, runKind == 1, (boundary - firstAcross) * cellPixels,
                        (runStart - firstAlong) * cellPixels, (along - runStart) * cellPixels);
            runKind = kind;
            runStart = along;
        }
    }
}

c_BrushOutline Cross(c_PixelPoint centre, int viewWidth, int viewHeight)
{
    c_OutlineBuilder builder(viewWidth, viewHeight);
    c_BrushOutline& outline = builder.Outline();
    const int span = 2 * kCrossArm + 1;
    builder.Add(outline.dark, {centre.x - kCrossArm - 1, centre.y - 1, span + 2, 3});
    builder.Add(outline.dark, {centre.x - 1, centre.y - kCrossArm - 1, 3, span + 2});
    builder.Add(outline.light, {centre.x - kCrossArm, centre.y, span, 1});
    builder.Add(outline.light, {centre.x, centre.y - kCrossArm, 1, span});
    return outline;
}
}

c_BrushOutline OutlineOf(const c_RowSpans& painted, c_PixelPoint pointer, const c_ZoomLevel& level,
                         c_PixelPoint firstCell, int viewWidth, int viewHeight)
{
    const int side = level.BlockSide();
    const int cellPixels = level.Magnification();
    const c_PixelRect mapBounds = BoundsOf(painted);
    c_PixelRect brushCells;
    if (!mapBounds.IsEmpty())
    {
        const int left = CellOf(mapBounds.x, side);
        const int top = CellOf(mapBounds.y, side);
        brushCells = {left, top, CellOf(mapBounds.x + mapBounds.width - 1, side) - left + 1,
                      CellOf(mapBounds.y + mapBounds.height - 1, side) - top + 1};
    }
    if (brushCells.IsEmpty() || std::max(brushCells.width, brushCells.height) * cellPixels < kSmallestOutlined)
    {
        const c_PixelPoint centre{(CellOf(pointer.x, side) - firstCell.x) * cellPixels + cellPixels / 2,
                                  (CellOf(pointer.y, side) - firstCell.y) * cellPixels + cellPixels / 2};
        return Cross(centre, viewWidth, viewHeight);
    }
    // One cell beyond the view on each side, so that edges at the view's
    // edge are found.
    const c_PixelRect viewCells{firstCell.x - 1, firstCell.y - 1, (viewWidth + cellPixels - 1) / cellPixels + 2,
                                (viewHeight + cellPixels - 1) / cellPixels + 2};
    const c_PixelRect cells = brushCells.Intersect(viewCells);
    c_OutlineBuilder builder(viewWidth, viewHeight);
    if (cells.IsEmpty())
        return builder.Outline();
    c_CellMask mask(cells);
    for (const c_RowSpan& span : painted)
        mask.Mark(CellOf(span.begin, side), CellOf(span.y, side), CellOf(span.end - 1, side) + 1);
    AddEdges(mask, true, cellPixels, firstCell, builder);
    AddEdges(mask, false, cellPixels, firstCell, builder);
    return builder.Outline();
}
