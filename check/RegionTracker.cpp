/*
 * Splits rows into runs of one colour and joins the runs of successive rows into regions. For each
 * row, AddRow builds a union-find over the open regions and the new runs, joins those that touch,
 * renumbers the regions that reach the new row and hands the others to the sink. Between rows it
 * carries only the latest runs and their open regions.
 */
#include "check/RegionTracker.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
}

void SplitIntoRuns(const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs)
{
    // The runs cover the row without gaps and neighbours differ in colour. An empty row gives
    // none.
    runs.clear();
    const std::uint32_t width = static_cast<std::uint32_t>(row.size());
    std::uint32_t start = 0;
    while (start < width)
    {
        const std::uint32_t colour = row[start];
        std::uint32_t end = start + 1;
        while (end < width && row[end] == colour)
            ++end;
        runs.push_back({start, end, colour});
        start = end;
    }
}

c_RegionTracker::c_RegionTracker(std::uint32_t width, FinishedRegionSink sink) : m_Width(width), m_Sink(std::move(sink))
{
}

std::uint32_t c_RegionTracker::Root(std::uint32_t node)
{
    while (m_Parent[node] != node)
    {
        // Halves the path on the way up, so later lookups are shorter.
        m_Parent[node] = m_Parent[m_Parent[node]];
        node = m_Parent[node];
    }
    return node;
}

void c_RegionTracker::Join(std::uint32_t a, std::uint32_t b)
{
    a = Root(a);
    b = Root(b);
    // Parents always have the lower index, so no cycle can form.
    if (a != b)
        m_Parent[std::max(a, b)] = std::min(a, b);
}

void c_RegionTracker::AddRow(const std::vector<c_RegionRun>& runs)
{
    const std::uint32_t regions = static_cast<std::uint32_t>(m_Open.size());
    const std::uint32_t nodes = regions + static_cast<std::uint32_t>(runs.size());
    // With 3 open regions and 4 runs, nodes 0 to 2 are the regions and 3 to 6 the runs.
    m_Parent.resize(nodes);
    std::iota(m_Parent.begin(), m_Parent.end(), 0u);
    // Runs of one colour that share a column with a run above join its region.
    std::size_t above = 0;
    for (std::uint32_t i = 0; i < runs.size(); ++i)
    {
        // An end is exclusive: a run above ending at 5 and a run starting at 5 meet only at a
        // corner and do not join.
        while (above < m_Runs.size() && m_Runs[above].end <= runs[i].start)
            ++above;
        for (std::size_t j = above; j < m_Runs.size() && m_Runs[j].start < runs[i].end; ++j)
            if (m_Runs[j].colour == runs[i].colour)
                Join(regions + i, m_RegionOfRun[j]);
    }
    // Every root reached from this row's runs is a region still open.
    m_NewRegion.assign(nodes, kNone);
    m_NewOpen.clear();
    m_NewRegionOfRun.resize(runs.size());
    const std::uint64_t rowStart = m_Row * m_Width;
    for (std::uint32_t i = 0; i < runs.size(); ++i)
    {
        const std::uint32_t root = Root(regions + i);
        if (m_NewRegion[root] == kNone)
        {
            m_NewRegion[root] = static_cast<std::uint32_t>(m_NewOpen.size());
            m_NewOpen.push_back({runs[i].colour, 0, rowStart + runs[i].start});
        }
        m_NewOpen[m_NewRegion[root]].pixels += runs[i].end - runs[i].start;
        m_NewRegionOfRun[i] = m_NewRegion[root];
    }
    // A region of the rows above that no run of this row joined has ended.
    for (std::uint32_t r = 0; r < regions; ++r)
    {
        const std::uint32_t root = Root(r);
        if (m_NewRegion[root] == kNone)
        {
            // The sink is called while the lists are half updated, so it must not call back into
            // the tracker.
            m_Sink({m_Open[r].colour, m_Open[r].pixels, m_Open[r].firstPixel});
            continue;
        }
        // Regions that meet in this row share one entry: 5 and 7 pixels joined by a run of 3 make
        // 15, with the earlier first pixel.
        c_OpenRegion& joined = m_NewOpen[m_NewRegion[root]];
        joined.pixels += m_Open[r].pixels;
        joined.firstPixel = std::min(joined.firstPixel, m_Open[r].firstPixel);
    }
    // Swapped only now, as the loops above still read the old lists.
    m_Open.swap(m_NewOpen);
    m_Runs = runs;
    m_RegionOfRun.swap(m_NewRegionOfRun);
    ++m_Row;
}

void c_RegionTracker::Finish()
{
    for (const c_OpenRegion& region : m_Open)
        m_Sink({region.colour, region.pixels, region.firstPixel});
    // Emptied so that a second call hands on nothing twice.
    m_Open.clear();
    m_Runs.clear();
    m_RegionOfRun.clear();
}
