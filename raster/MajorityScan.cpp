#include "raster/MajorityScan.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kNoMajority = UINT32_MAX;

int NeighbourhoodSize(const c_ScanRows& rows, int x)
{
    return rows.count * (std::min(x + rows.radius, rows.width - 1) - std::max(x - rows.radius, 0) + 1);
}

std::uint32_t Result(const c_ScanRows& rows, int x, std::uint32_t majority)
{
    const std::uint32_t number = rows.own[x];
    return majority != kNoMajority && rows.mayChange[number] != 0 ? majority : number;
}

// The colour counts of one pixel's neighbourhood, moved along a stretch of a
// row: the column entering on the right is added and the one leaving on the
// left taken away. Only a colour of the entering column can become the
// majority where the neighbourhood does not shrink, so the counts are
// searched whole only where a stretch begins and at the right edge.
class c_CountedScan
{
public:
    c_CountedScan(const c_ScanRows& rows, std::uint16_t* counts) : m_Rows(rows), m_Counts(counts) {}

    void Run(int first, int end, NumberRuns& out);

private:
    bool Holds(std::uint32_t number, int size) const { return 2 * int(m_Counts[number]) > size; }
    void AddColumn(int column)
    {
        for (int j = 0; j < m_Rows.count; ++j)
            ++m_Counts[m_Rows.rows[j][column]];
    }
    void RemoveColumn(int column)
    {
        for (int j = 0; j < m_Rows.count; ++j)
            --m_Counts[m_Rows.rows[j][column]];
    }
    std::uint32_t MajorityInColumn(int column, int size) const
    {
        for (int j = 0; j < m_Rows.count; ++j)
            if (Holds(m_Rows.rows[j][column], size))
                return m_Rows.rows[j][column];
        return kNoMajority;
    }
    std::uint32_t MajorityInWindow(int x, int size) const;
    // Moves the neighbourhood from x - 1 to x.
    std::uint32_t Slide(int x, std::uint32_t majority);

    const c_ScanRows& m_Rows;
    std::uint16_t* m_Counts;
};

std::uint32_t c_CountedScan::MajorityInWindow(int x, int size) const
{
    const int last = std::min(x + m_Rows.radius, m_Rows.width - 1);
    for (int column = std::max(x - m_Rows.radius, 0); column <= last; ++column)
    {
        const std::uint32_t majority = MajorityInColumn(column, size);
        if (majority != kNoMajority)
            return majority;
    }
    return kNoMajority;
}

std::uint32_t c_CountedScan::Slide(int x, std::uint32_t majority)
{
    if (x - m_Rows.radius - 1 >= 0)
        RemoveColumn(x - m_Rows.radius - 1);
    const int entering = x + m_Rows.radius;
    if (entering < m_Rows.width)
        AddColumn(entering);
    const int size = NeighbourhoodSize(m_Rows, x);
    if (majority != kNoMajority && Holds(majority, size))
        return majority;
    // The neighbourhood only shrinks at the right edge.
    return entering < m_Rows.width ? MajorityInColumn(entering, size) : MajorityInWindow(x, size);
}

void c_CountedScan::Run(int first, int end, NumberRuns& out)
{
    const int lastColumn = m_Rows.width - 1;
    const int firstEnd = std::min(first + m_Rows.radius, lastColumn);
    for (int column = std::max(first - m_Rows.radius, 0); column <= firstEnd; ++column)
        AddColumn(column);
    std::uint32_t majority = MajorityInWindow(first, NeighbourhoodSize(m_Rows, first));
    for (int x = first; x < end; ++x)
    {
        if (x > first)
            majority = Slide(x, majority);
        AppendRun(out, x, Result(m_Rows, x, majority));
    }
    const int last = end - 1;
    for (int column = std::max(last - m_Rows.radius, 0); column <= std::min(last + m_Rows.radius, lastColumn); ++column)
        RemoveColumn(column);
}
}

void AppendRun(NumberRuns& runs, int start, std::uint32_t number)
{
    if (runs.empty() || runs.back().number != number)
        runs.push_back({start, number});
}

// Each row holds one number all across the stretch, so each counts as many
// times as the neighbourhood is wide: a number holds more than half of it
// when it holds more than half of the rows, which the majority vote finds.
void ScanQuietStretch(const c_ScanRows& rows, int first, int end, NumberRuns& out)
{
    if (first >= end)
        return;
    std::uint32_t candidate = rows.rows[0][first];
    int lead = 0;
    for (int j = 0; j < rows.count; ++j)
    {
        const std::uint32_t number = rows.rows[j][first];
        if (lead == 0)
            candidate = number;
        lead += number == candidate ? 1 : -1;
    }
    int votes = 0;
    for (int j = 0; j < rows.count; ++j)
        votes += rows.rows[j][first] == candidate ? 1 : 0;
    AppendRun(out, first, Result(rows, first, 2 * votes > rows.count ? candidate : kNoMajority));
}

// Adding 2^15 - least to every lane sets a lane's top bit exactly when it
// holds at least least.
std::uint32_t c_EightCounts::AtLeast(int least) const
{
    constexpr std::uint64_t kLanes = 0x0001000100010001u;
    constexpr std::uint64_t kTopBits = 0x8000800080008000u;
    const std::uint64_t bias = std::uint64_t(0x8000 - least) * kLanes;
    if (const std::uint64_t over = (low + bias) & kTopBits)
        return static_cast<std::uint32_t>(__builtin_ctzll(over) / 16);
    if (const std::uint64_t over = (high + bias) & kTopBits)
        return static_cast<std::uint32_t>(4 + __builtin_ctzll(over) / 16);
    return kNoMajority;
}

void ScanStretchOfFewColours(const c_ScanRows& rows, const c_EightCounts* columns, int first, int end,
                             NumberRuns& out)
{
    c_EightCounts window;
    const int firstEnd = std::min(first + rows.radius, rows.width - 1);
    for (int column = std::max(first - rows.radius, 0); column <= firstEnd; ++column)
        window += columns[column];
    const int insideLeast = rows.count * (2 * rows.radius + 1) / 2 + 1;
    for (int x = first; x < end; ++x)
    {
        if (x > first && x + rows.radius < rows.width)
            window += columns[x + rows.radius];
        if (x > first && x - rows.radius - 1 >= 0)
            window -= columns[x - rows.radius - 1];
        const bool inside = x >= rows.radius && x + rows.radius < rows.width;
        const int least = inside ? insideLeast : NeighbourhoodSize(rows, x) / 2 + 1;
        AppendRun(out, x, Result(rows, x, window.AtLeast(least)));
    }
}

void ScanStretch(const c_ScanRows& rows, int first, int end, std::vector<std::uint16_t>& counts, NumberRuns& out)
{
    c_CountedScan(rows, counts.data()).Run(first, end, out);
}
