#pragma once

#include "raster/MajorityScan.h"

#include <cstdint>
#include <utility>
#include <vector>

// One pass of a mode filter over a stretch of rows, on colours numbered
// 0, 1, 2, ... It is fed the rows of the pass before from the top, one at a
// time, and gives each row of its own result as soon as the rows it needs
// are in; it keeps only the rows a neighbourhood spans, and the one above.
//
// A pixel's neighbourhood is the (2 r + 1) x (2 r + 1) square around it, cut
// at the map's edges, the pixel itself counted. A pixel whose colour may
// change takes the colour that holds more than half of its neighbourhood;
// every other pixel, and every pixel of a neighbourhood without such a
// colour, keeps its own.
class c_MajorityPass
{
public:
    // Gives rows [firstOutput, endOutput) of a map of width by height.
    c_MajorityPass(int width, int height, int radius, int firstOutput, int endOutput);

    // The rows it is to be fed, in order: [FirstInput(), EndInput()).
    int FirstInput() const { return m_FirstInput; }
    int EndInput() const { return m_EndInput; }
    void Feed(int y, const NumberRuns& runs);

    // Whether the rows that the next output row needs are in.
    bool HasOutput() const;
    int NextOutput() const { return m_NextOutput; }
    // Works out the next output row. mayChange holds, for every colour
    // number fed so far, whether pixels of that colour may change.
    void Produce(const std::vector<std::uint8_t>& mayChange, NumberRuns& out);

private:
    // A row fed: its runs and numbers, a bit for each pixel whose left
    // neighbour has another number, and its largest number.
    struct c_FedRow
    {
        NumberRuns runs;
        std::vector<std::uint32_t> numbers;
        std::vector<std::uint64_t> borders;
        std::uint32_t largest = 0;
    };

    c_FedRow& Slot(int y) { return m_Rows[std::size_t(y) % m_Rows.size()]; }
    void FindBorderStretches();
    // Brings the column counts to rows [top, bottom].
    void CountColumns(int top, int bottom);
    // Adds one row's pixels to the column counts and takes another's away,
    // where the two differ; either may be missing.
    void ChangeColumnCounts(const NumberRuns* added, const NumberRuns* removed);

    int m_Width;
    int m_Height;
    int m_Radius;
    int m_FirstInput;
    int m_EndInput;
    int m_EndOutput;
    int m_NextOutput;
    int m_FedEnd;
    // The last 2 r + 2 rows fed, row y at y % (2 r + 2).
    std::vector<c_FedRow> m_Rows;
    std::vector<const std::uint32_t*> m_Window;
    // The borders of the neighbourhood's rows together, and the stretches
    // [first, end) of pixels whose neighbourhoods hold one of them.
    std::vector<std::uint64_t> m_Borders;
    std::vector<std::pair<int, int>> m_Stretches;
    // Pixels of each colour in the neighbourhood; all zero between uses.
    std::vector<std::uint16_t> m_Counts;
    // While the rows hold few colours: the counts of each column of rows
    // [m_CountedTop, m_CountedBottom], kept from one output row to the
    // next; m_CountedTop is -1 until they are first made.
    std::vector<c_EightCounts> m_ColumnCounts;
    int m_CountedTop = -1;
    int m_CountedBottom = -1;
};
