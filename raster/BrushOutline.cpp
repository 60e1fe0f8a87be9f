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

// The painted cells of each row of cells within a window of cells, as
// sorted intervals of cells: the work follows the shape's edges, not its
// area, so a shape over most of a 16K map outlines as quickly as a brush.
struct c_CellInterval
{
    int begin;
    int end;
};
using c_CellRow = std::vector<c_CellInterval>;

std::vector<c_CellRow> CellRowsOf(const c_RowSpans& painted, const c_PixelRect& cells, int side)
{
    std::vector<c_CellRow> rows(std::size_t(cells.height));
    for (const c_RowSpan& span : painted)
    {
        const int row = CellOf(span.y, side) - cells.y;
        const int begin = std::max(CellOf(span.begin, side), cells.x);
        const int end = std::min(CellOf(span.end - 1, side) + 1, cells.x + cells.width);
        if (row >= 0 && row < cells.height && begin < end)
            rows[std::size_t(row)].push_back({begin, end});
    }
    for (c_CellRow& row : rows)
    {
        std::sort(row.begin(), row.end(), [](const c_CellInterval& a, const c_CellInterval& b) { return a.begin < b.begin; });
        c_CellRow merged;
        for (const c_CellInterval& interval : row)
            if (!merged.empty() && interval.begin <= merged.back().end)
                merged.back().end = std::max(merged.back().end, interval.end);
            else
                merged.push_back(interval);
        row.swap(merged);
    }
    return rows;
}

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

// A vertical edge of one row of cells: at cell boundary x, painted on its
// left (kind 1) or right (kind 2).
struct c_VerticalEdge
{
    int x;
    int kind;
    int startRow;
    bool operator<(const c_VerticalEdge& o) const { return x != o.x ? x < o.x : kind < o.kind; }
};

// Vertical edges at the same boundary in rows one after the other join
// into one line, ended where a row no longer has it.
void AddVerticalEdges(const std::vector<c_CellRow>& rows, const c_PixelRect& cells, int cellPixels,
                      c_PixelPoint firstCell, c_OutlineBuilder& builder)
{
    std::vector<c_VerticalEdge> open, now, next;
    const auto end = [&](const c_VerticalEdge& edge, int row) {
        AddEdge(builder, true, edge.kind == 1, (edge.x - firstCell.x) * cellPixels,
                (edge.startRow - firstCell.y) * cellPixels, (row - edge.startRow) * cellPixels);
    };
    for (std::size_t r = 0; r <= rows.size(); ++r)
    {
        const int row = cells.y + int(r);
        now.clear();
        if (r < rows.size())
            for (const c_CellInterval& interval : rows[r])
            {
                now.push_back({interval.begin, 2, row});
                now.push_back({interval.end, 1, row});
            }
        std::sort(now.begin(), now.end());
        next.clear();
        std::size_t i = 0, j = 0;
        while (i < open.size() || j < now.size())
        {
            if (j == now.size() || (i < open.size() && open[i] < now[j]))
                end(open[i++], row);
            else if (i == open.size() || now[j] < open[i])
                next.push_back(now[j++]);
            else
            {
                next.push_back(open[i++]);
                ++j;
            }
        }
        open.swap(next);
    }
}

// The horizontal edges at the boundary above a row of cells: where exactly
// one of the rows above and below is painted, joined into maximal lines.
void AddHorizontalEdges(const c_CellRow& above, const c_CellRow& below, int boundary, int cellPixels,
                        c_PixelPoint firstCell, c_OutlineBuilder& builder)
{
    std::vector<int> cuts;
    for (const c_CellRow* row : {&above, &below})
        for (const c_CellInterval& interval : *row)
        {
            cuts.push_back(interval.begin);
            cuts.push_back(interval.end);
        }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const auto painted = [](const c_CellRow& row, std::size_t& at, int cell) {
        while (at < row.size() && row[at].end <= cell)
            ++at;
        return at < row.size() && row[at].begin <= cell;
    };
    std::size_t inAbove = 0, inBelow = 0;
    int runStart = 0, runKind = 0;
    for (std::size_t c = 0; c < cuts.size(); ++c)
    {
        int kind = 0;
        if (c + 1 < cuts.size())
        {
            const bool before = painted(above, inAbove, cuts[c]);
            const bool after = painted(below, inBelow, cuts[c]);
            kind = before == after ? 0 : before ? 1 : 2;
        }
        if (kind == runKind)
            continue;
        if (runKind != 0)
            AddEdge(builder, false, runKind == 1, (boundary - firstCell.y) * cellPixels,
                    (runStart - firstCell.x) * cellPixels, (cuts[c] - runStart) * cellPixels);
        runKind = kind;
        runStart = cuts[c];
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
    const std::vector<c_CellRow> rows = CellRowsOf(painted, cells, side);
    AddVerticalEdges(rows, cells, cellPixels, firstCell, builder);
    const c_CellRow none;
    for (std::size_t r = 0; r <= rows.size(); ++r)
        AddHorizontalEdges(r > 0 ? rows[r - 1] : none, r < rows.size() ? rows[r] : none, cells.y + int(r), cellPixels,
                           firstCell, builder);
    return builder.Outline();
}
