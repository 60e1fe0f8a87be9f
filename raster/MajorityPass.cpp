/*
 * Filters rows by majority while holding only a ring of recent ones. Feed stores a row with its
 * numbers and border bits; once HasOutput is true, Produce joins the border bits of the
 * neighbourhood's rows and splits the output row into stretches near a border, which are counted,
 * and quiet gaps between them, which need one vote each. Rows must be fed in order, and the
 * waiting output taken as soon as it is ready, before later rows overwrite the ring slots it
 * reads.
 */
#include "raster/MajorityPass.h"

#include <algorithm>

namespace
{
constexpr int kWordBits = 64;
}

// The ring has one row more than a neighbourhood, because CountColumns still needs the runs of the
// row that just left. With radius 2 there are 6 slots: output row 10 spans rows 8 to 12, and row 7
// stays in slot 1 until row 13 comes. Some initialisers read members set before them, so the order
// of the declarations matters.
c_MajorityPass::c_MajorityPass(int width, int height, int radius, int firstOutput, int endOutput)
    : m_Width(width), m_Height(height), m_Radius(radius), m_FirstInput(std::max(firstOutput - radius, 0)),
      m_EndInput(std::min(endOutput + radius, height)), m_EndOutput(endOutput), m_NextOutput(firstOutput),
      m_FedEnd(m_FirstInput), m_Rows(std::size_t(2 * radius + 2)), m_Window(m_Rows.size()),
      m_Borders(std::size_t(width) / kWordBits + 1), m_ColumnCounts(width)
{
    for (c_FedRow& row : m_Rows)
    {
        row.numbers.resize(width);
        row.borders.resize(m_Borders.size());
    }
}

void c_MajorityPass::Feed(int y, const NumberRuns& runs)
{
    c_FedRow& row = Slot(y);
    row.runs = runs;
    // The slot still holds the bits of the row fed 2 r + 2 rows earlier.
    std::fill(row.borders.begin(), row.borders.end(), 0);
    row.largest = 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const int start = runs[i].start;
        const int end = i + 1 < runs.size() ? runs[i + 1].start : m_Width;
        std::fill(row.numbers.begin() + start, row.numbers.begin() + end, runs[i].number);
        row.largest = std::max(row.largest, runs[i].number);
        // A run at 0 has no left neighbour and so no border. One starting at 70 sets bit 6 of word
        // 1.
        if (start > 0)
            row.borders[start / kWordBits] |= std::uint64_t(1) << (start % kWordBits);
    }
    m_FedEnd = y + 1;
}

bool c_MajorityPass::HasOutput() const
{
    // Rows below the map's end are not waited for: with height 100 and radius 8, output row 95
    // needs rows up to 99 only.
    return m_NextOutput < m_EndOutput && m_FedEnd > std::min(m_NextOutput + m_Radius, m_Height - 1);
}

// The pixels whose neighbourhoods hold a border of one of their rows: a
// border before pixel b is in the neighbourhoods of b - r to b + r - 1.
void c_MajorityPass::FindBorderStretches()
{
    m_Stretches.clear();
    // Clearing the lowest set bit each time gives the borders from left to right, so a new stretch
    // can only join the last one.
    for (std::size_t word = 0; word < m_Borders.size(); ++word)
        for (std::uint64_t bits = m_Borders[word]; bits != 0; bits &= bits - 1)
        {
            const int border = int(word) * kWordBits + __builtin_ctzll(bits);
            const int first = std::max(border - m_Radius, 0), end = std::min(border + m_Radius, m_Width);
            // Stretches that overlap or touch become one: with radius 2, borders at 10 and 12 give
            // [8, 12) and [10, 14), joined to [8, 14).
            if (m_Stretches.empty() || first > m_Stretches.back().second)
                m_Stretches.emplace_back(first, end);
            else
                m_Stretches.back().second = end;
        }
}

// From one output row to the next, a row enters the neighbourhoods below
// and one leaves above (but at the map's edges): only the columns where the
// two differ change their counts.
void c_MajorityPass::CountColumns(int top, int bottom)
{
    const bool kept = m_CountedTop >= 0;
    if (kept && top == m_CountedTop && bottom == m_CountedBottom)
        return;
    // The counts can be moved on only if each edge went down by at most one row. After a jump, as
    // when rows of many colours came between, the rows to take away may have left the ring, so the
    // counts are made afresh.
    if (kept && top - m_CountedTop <= 1 && top >= m_CountedTop && bottom - m_CountedBottom <= 1
        && bottom >= m_CountedBottom)
    {
        ChangeColumnCounts(bottom > m_CountedBottom ? &Slot(bottom).runs : nullptr,
                           top > m_CountedTop ? &Slot(m_CountedTop).runs : nullptr);
    }
    else
    {
        std::fill(m_ColumnCounts.begin(), m_ColumnCounts.end(), c_EightCounts{});
        for (int y = top; y <= bottom; ++y)
            ChangeColumnCounts(&Slot(y).runs, nullptr);
    }
    m_CountedTop = top;
    m_CountedBottom = bottom;
}

void c_MajorityPass::ChangeColumnCounts(const NumberRuns* added, const NumberRuns* removed)
{
    // One run across the whole width stands in for a missing row, so that the walk below needs no
    // special case; its number is not counted.
    static const NumberRuns kNoRow{c_NumberRun{}};
    const NumberRuns& in = added != nullptr ? *added : kNoRow;
    const NumberRuns& out = removed != nullptr ? *removed : kNoRow;
    std::size_t i = 0, o = 0;
    for (int x = 0; x < m_Width;)
    {
        const int inEnd = i + 1 < in.size() ? in[i + 1].start : m_Width;
        const int outEnd = o + 1 < out.size() ? out[o + 1].start : m_Width;
        const int end = std::min(inEnd, outEnd);
        c_EightCounts change = added != nullptr ? c_EightCounts::OnePixelOf(in[i].number) : c_EightCounts{};
        if (removed != nullptr)
            change -= c_EightCounts::OnePixelOf(out[o].number);
        // Where both rows have the same number the counts stay as they are. Adding a row all of 3
        // and removing one that is 3 up to column 4 and 1 from column 5 touches only the columns
        // from 5 on.
        if (change != c_EightCounts{})
            for (int column = x; column < end; ++column)
                m_ColumnCounts[column] += change;
        // When both runs end at the same column, both move on.
        i += inEnd == end ? 1 : 0;
        o += outEnd == end ? 1 : 0;
        x = end;
    }
}

// Away from the borders of its rows, a neighbourhood holds in each row one
// colour all across: only the pixels near a border are counted one by one.
void c_MajorityPass::Produce(const std::vector<std::uint8_t>& mayChange, NumberRuns& out)
{
    // Call only when HasOutput is true; each call moves on to the next output row.
    const int y = m_NextOutput++;
    const int top = std::max(y - m_Radius, 0);
    const int count = std::min(y + m_Radius, m_Height - 1) - top + 1;
    std::uint32_t largest = 0;
    std::fill(m_Borders.begin(), m_Borders.end(), 0);
    for (int j = 0; j < count; ++j)
    {
        const c_FedRow& row = Slot(top + j);
        m_Window[j] = row.numbers.data();
        largest = std::max(largest, row.largest);
        for (std::size_t word = 0; word < m_Borders.size(); ++word)
            m_Borders[word] |= row.borders[word];
    }
    FindBorderStretches();
    // Rows of many colours leave the column counts behind, to be made again.
    const bool few = largest < kFewColourNumbers;
    if (few)
        CountColumns(top, top + count - 1);
    // Colour numbers may have been added since the last row. The new entries start at 0, as
    // ScanStretch expects.
    if (m_Counts.size() < mayChange.size())
        m_Counts.resize(mayChange.size(), 0);
    const c_ScanRows rows{m_Window.data(), count, m_Width, m_Radius, Slot(y).numbers.data(), mayChange.data()};
    out.clear();
    // Pixels before done are already in out, so the scans append from left to right without gap or
    // overlap.
    int done = 0;
    for (const auto& [first, end] : m_Stretches)
    {
        ScanQuietStretch(rows, done, first, out);
        if (few)
            ScanStretchOfFewColours(rows, m_ColumnCounts.data(), first, end, out);
        else
            ScanStretch(rows, first, end, m_Counts, out);
        done = end;
    }
    // The gap after the last stretch, or the whole row when it has none; an empty gap adds
    // nothing.
    ScanQuietStretch(rows, done, m_Width, out);
}
