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

// Row by row of the map: each brush row r meets it from the stamps of one
// line row, whose columns form one run, so it adds one widened copy of its
// own runs. The copies are merged by counting starts and ends across the
// row, which needs no sorting however many there are.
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
    const long long firstLineRow = runs.front().y;
    const long long lastLineRow = runs.back().y;
    const long long firstRow = std::max<long long>(0, firstLineRow - hotspotY);
    const long long endRow = std::min<long long>(height, lastLineRow - hotspotY + m_Height);

    // Only the columns the swept brush can reach are counted.
    long long firstColumn = width;
    long long lastColumn = 0;
    for (const c_LineRun& run : runs)
    {
        firstColumn = std::min(firstColumn, run.xFirst);
        lastColumn = std::max(lastColumn, run.xLast);
    }
    const long long left = std::clamp<long long>(firstColumn - hotspotX, 0, width);
    const long long right = std::clamp<long long>(lastColumn - hotspotX + m_Width, 0, width);
    c_RowSpans painted;
    std::vector<int> edges(std::size_t(right - left) + 1, 0);
    for (long long y = firstRow; y < endRow; ++y)
    {
        const long long firstBrushRow = std::max<long long>(0, y + hotspotY - lastLineRow);
        const long long lastBrushRow = std::min<long long>(m_Height - 1, y + hotspotY - firstLineRow);
        long long low = width;
        long long high = 0;
        for (long long r = firstBrushRow; r <= lastBrushRow; ++r)
        {
            const c_LineRun& run = runs[std::size_t(y + hotspotY - r - firstLineRow)];
            for (std::size_t i = m_RowStart[std::size_t(r)]; i < m_RowStart[std::size_t(r) + 1]; ++i)
            {
                const long long begin = std::clamp<long long>(m_Spans[i].first + run.xFirst - hotspotX, left, right);
                const long long end = std::clamp<long long>(m_Spans[i].second + run.xLast - hotspotX, left, right);
                if (begin >= end)
                    continue;
                ++edges[std::size_t(begin - left)];
                --edges[std::size_t(end - left)];
                low = std::min(low, begin);
                high = std::max(high, end);
            }
        }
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
    return painted;
}
