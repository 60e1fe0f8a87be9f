#include "raster/ShapeSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
void AddSpan(c_RowSpans& spans, int y, long long begin, long long end, int width)
{
    begin = std::max(begin, 0LL);
    end = std::min(end, static_cast<long long>(width));
    if (begin < end)
        spans.push_back({y, static_cast<int>(begin), static_cast<int>(end)});
}

// The smallest integer n with n * d >= numerator, for d > 0.
long long CeilDiv(long long numerator, long long d)
{
    return numerator >= 0 ? (numerator + d - 1) / d : -((-numerator) / d);
}

// An edge between two corners, corner coordinates being pixel indices (the
// half pixel to their centres cancels out): it crosses the rows from top
// (included) to bottom (excluded).
struct c_Edge
{
    long long x0, y0, x1, y1;
    int top, bottom;
};

// The first pixel whose centre is at or right of where the edge crosses
// row y: x0 + (y - y0) * (x1 - x0) / (y1 - y0), rounded up exactly.
long long FirstPixelRightOf(const c_Edge& edge, int y)
{
    const long long dy = edge.y1 - edge.y0;
    long long numerator = edge.x0 * dy + (y - edge.y0) * (edge.x1 - edge.x0);
    long long denominator = dy;
    if (denominator < 0)
    {
        numerator = -numerator;
        denominator = -denominator;
    }
    return CeilDiv(numerator, denominator);
}

std::vector<c_Edge> EdgesOf(const std::vector<c_PixelPoint>& corners)
{
    std::vector<c_Edge> edges;
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        const c_PixelPoint& a = corners[i];
        const c_PixelPoint& b = corners[(i + 1) % corners.size()];
        if (a.y != b.y)
            edges.push_back({a.x, a.y, b.x, b.y, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    std::sort(edges.begin(), edges.end(), [](const c_Edge& p, const c_Edge& q) { return p.top < q.top; });
    return edges;
}
}

c_RowSpans RectangleSpans(c_PixelPoint a, c_PixelPoint b, int width, int height)
{
    c_RowSpans spans;
    const int top = std::max(std::min(a.y, b.y), 0);
    const int bottom = std::min(std::max(a.y, b.y), height - 1);
    for (int y = top; y <= bottom; ++y)
        AddSpan(spans, y, std::min(a.x, b.x), std::max(a.x, b.x) + 1LL, width);
    return spans;
}

// In doubled coordinates every centre and the ellipse's centre and radii
// are whole numbers, so that the test of a centre is exact:
// (X - CX)^2 * RY^2 + (Y - CY)^2 * RX^2 <= RX^2 * RY^2.
c_RowSpans EllipseSpans(c_PixelPoint a, c_PixelPoint b, int width, int height)
{
    c_RowSpans spans;
    const long long left = std::min(a.x, b.x), right = std::max(a.x, b.x) + 1LL;
    const long long top = std::min(a.y, b.y), bottom = std::max(a.y, b.y) + 1LL;
    const long long cx = left + right, cy = top + bottom, rx = right - left, ry = bottom - top;
    const long long rx2 = rx * rx, ry2 = ry * ry;
    const auto inside = [&](long long x, long long dyTerm) {
        const long long dx = 2 * x + 1 - cx;
        return dx * dx * ry2 + dyTerm <= rx2 * ry2;
    };
    for (long long y = std::max(top, 0LL); y < std::min(bottom, static_cast<long long>(height)); ++y)
    {
        const long long dy = 2 * y + 1 - cy;
        const long long dyTerm = dy * dy * rx2;
        if (dyTerm > rx2 * ry2)
            continue;
        // The half width from the real root, then made exact.
        const double half = 0.5 * rx * std::sqrt(1.0 - double(dy * dy) / double(ry2));
        long long first = static_cast<long long>(std::floor((cx / 2.0) - half - 0.5));
        while (!inside(first, dyTerm) && first < right)
            ++first;
        while (first > left && inside(first - 1, dyTerm))
            --first;
        if (!inside(first, dyTerm))
            continue;
        // Symmetric about the centre: the last pixel in mirrors the first.
        const long long last = (cx - 1) - first;
        AddSpan(spans, static_cast<int>(y), first, last + 1, width);
    }
    return spans;
}

// An active edge list: rows from the top corner to the bottom one, and
// on each the crossings of the edges that span it, paired in order.
c_RowSpans PolygonSpans(const std::vector<c_PixelPoint>& corners, int width, int height)
{
    c_RowSpans spans;
    if (corners.size() < 3)
        return spans;
    const std::vector<c_Edge> edges = EdgesOf(corners);
    if (edges.empty())
        return spans;
    int bottom = 0;
    for (const c_Edge& edge : edges)
        bottom = std::max(bottom, edge.bottom);
    std::vector<const c_Edge*> active;
    std::vector<long long> crossings;
    std::size_t next = 0;
    for (int y = std::max(edges.front().top, 0); y < std::min(bottom, height); ++y)
    {
        while (next < edges.size() && edges[next].top <= y)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const c_Edge* e) { return e->bottom <= y; }),
                     active.end());
        crossings.clear();
        for (const c_Edge* edge : active)
            crossings.push_back(FirstPixelRightOf(*edge, y));
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            AddSpan(spans, y, crossings[i], crossings[i + 1], width);
    }
    return spans;
}

c_PixelPoint SquareCorner(c_PixelPoint a, c_PixelPoint b)
{
    const int side = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    return {a.x + (b.x >= a.x ? side : -side), a.y + (b.y >= a.y ? side : -side)};
}
