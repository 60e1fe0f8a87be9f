#include "raster/BrushSpans.h"

#include "raster/RgbPixel.h"

#include <algorithm>

c_BrushSpans::c_BrushSpans(const wxImage& shape)
{
    if (!shape.IsOk())
        return;
    m_Width = shape.GetWidth();
    m_Height = shape.GetHeight();
    const unsigned char* data = shape.GetData();
    m_RowStart.reserve(std::size_t(m_Height) + 1);
    for (int y = 0; y < m_Height; ++y)
    {
        m_RowStart.push_back(m_Spans.size());
        const unsigned char* row = data + std::size_t(y) * m_Width * kRgbChannels;
        for (int x = 0; x < m_Width;)
        {
            if (IsBlackPixel(row + std::size_t(x) * kRgbChannels))
            {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < m_Width && !IsBlackPixel(row + std::size_t(x) * kRgbChannels))
                ++x;
            m_Spans.emplace_back(begin, x);
        }
    }
    m_RowStart.push_back(m_Spans.size());
}

namespace
{
// The columns the line's runs cover, [first, last].
std::pair<long long, long long> LineColumns(const std::vector<c_LineRun>& runs, long long width)
{
    long long first = width;
    long long last = 0;
    for (const c_LineRun& run : runs)
    {
        first = std::min(first, run.xFirst);
        last = std::max(last, run.xLast);
    }
    return {first, last};
}

// Turns one map row's counted starts and ends in [low, high] back into
// spans, clearing the counts for the next row.
void TakeCoveredSpans(std::vector<int>& edges, long long left, long long low, long long high, long long y,
                      c_RowSpans& painted)
{
    int cover = 0;
    int spanBegin = 0;
    for (long long x = low; x <= high; ++x)
    {
        const int before = cover;
        cover += edges[std::size_t(x - left)];
        edges[std::size_t(x - left)] = 0;
        if (before == 0 && cover > 0)
            spanBegin = static_cast<int>(x);
        else if (before > 0 && cover == 0)
            painted.push_back({static_cast<int>(y), spanBegin, static_cast<int>(x)});
    }
}
}

struct c_BrushSpans::c_SweepLine
{
    const std::vector<c_LineRun>& runs;
    long long hotspotX;
    long long hotspotY;
    // The map columns counted: [left, right).
    long long left;
    long long right;
};

// Each brush row r meets map row y from the stamps of one line row, whose
// columns form one run, so it adds one widened copy of its own runs.
std::pair<long long, long long> c_BrushSpans::AddRowEdges(const c_SweepLine& line, long long y,
                                                          std::vector<int>& edges) const
{
    const long long firstLineRow = line.runs.front().y;
    const long long lastLineRow = line.runs.back().y;
    const long long firstBrushRow = std::max<long long>(0, y + line.hotspotY - lastLineRow);
    const long long lastBrushRow = std::min<long long>(m_Height - 1, y + line.hotspotY - firstLineRow);
    long long low = line.right;
    long long high = line.left - 1;
    for (long long r = firstBrushRow; r <= lastBrushRow; ++r)
    {
        const c_LineRun& run = line.runs[std::size_t(y + line.hotspotY - r - firstLineRow)];
        for (std::size_t i = m_RowStart[std::size_t(r)]; i < m_RowStart[std::size_t(r) + 1]; ++i)
        {
            const long long begin = std::clamp<long long>(m_Spans[i].first + run.xFirst - line.hotspotX, line.left,
                                                          line.right);
            const long long end = std::clamp<long long>(m_Spans[i].second + run.xLast - line.hotspotX, line.left,
                                                        line.right);
            if (begin >= end)
                continue;
            ++edges[std::size_t(begin - line.left)];
            --edges[std::size_t(end - line.left)];
            low = std::min(low, begin);
            high = std::max(high, end);
        }
    }
    return {low, high};
}

// Row by row of the map, the widened copies are merged by counting starts
// and ends across the row, which needs no sorting however many there are.
c_RowSpans c_BrushSpans::Sweep(long long hotspotX, long long hotspotY, c_PixelPoint from, c_PixelPoint to,
                               bool withFrom, int width, int height) const
{
    if (IsEmpty() || width <= 0 || height <= 0)
        return {};
    // Where a stamp's hotspot can be and still reach the map.
    const c_WideRect reach{hotspotX - m_Width + 1, hotspotY - m_Height + 1,
                           static_cast<long long>(width) + m_Width - 1, static_cast<long long>(height) + m_Height - 1};
    const std::vector<c_LineRun> runs = LineRuns(from, to, withFrom, reach);
    if (runs.empty())
        return {};
    const long long firstRow = std::max<long long>(0, runs.front().y - hotspotY);
    const long long endRow = std::min<long long>(height, runs.back().y - hotspotY + m_Height);
    // Only the columns the swept brush can reach are counted.
    const auto [firstColumn, lastColumn] = LineColumns(runs, width);
    const c_SweepLine line{runs, hotspotX, hotspotY, std::clamp<long long>(firstColumn - hotspotX, 0, width),
                           std::clamp<long long>(lastColumn - hotspotX + m_Width, 0, width)};
    c_RowSpans painted;
    std::vector<int> edges(std::size_t(line.right - line.left) + 1, 0);
    for (long long y = firstRow; y < endRow; ++y)
    {
        const auto [low, high] = AddRowEdges(line, y, edges);
        TakeCoveredSpans(edges, line.left, low, high, y, painted);
    }
    return painted;
}
