/*
 * Groups changed pixels into connected areas while holding only the state of two neighbouring
 * rows. AddRow merges spans that meet into runs, links runs to those they overlap in the row
 * above, builds the new open areas from the linked sets, and then folds each old area into its
 * successor or hands it to the sink. Its closing swaps make this row the one above for the next
 * call. Pixel counts per biome pair sit in pooled tallies that areas refer to by index. Finish
 * must follow the last row, or areas reaching the bottom are not handed on.
 */
#include "check/ChangedAreaTracker.h"

#include <algorithm>
#include <numeric>

namespace
{
// Stands for "none yet", both for a root without a new area and for an area without a tally.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
}

c_ChangedAreaTracker::c_ChangedAreaTracker(std::uint32_t width, FinishedAreaSink sink)
    : m_Width(width), m_Sink(std::move(sink))
{
}

// Each node passed is pointed at its grandparent, which shortens later walks: with 5 under 3 and 3
// under 1, Root(5) puts 5 directly under 1.
std::uint32_t c_ChangedAreaTracker::Root(std::uint32_t node)
{
    while (m_Parent[node] != node)
    {
        m_Parent[node] = m_Parent[m_Parent[node]];
        node = m_Parent[node];
    }
    return node;
}

// The smaller index becomes the root. Old areas are numbered before new runs, so a set that holds
// an old area has one as its root.
void c_ChangedAreaTracker::Join(std::uint32_t a, std::uint32_t b)
{
    a = Root(a);
    b = Root(b);
    if (a != b)
        m_Parent[std::max(a, b)] = std::min(a, b);
}

// A tally given out is empty, because MergeTally and FinishArea clear one before freeing it.
// Growing the pool can move the tallies, so hold an index across this call, not a reference.
std::uint32_t c_ChangedAreaTracker::TakeTally()
{
    if (m_FreeTallies.empty())
    {
        m_Tallies.emplace_back();
        return static_cast<std::uint32_t>(m_Tallies.size() - 1);
    }
    const std::uint32_t tally = m_FreeTallies.back();
    m_FreeTallies.pop_back();
    return tally;
}

// Keeps each key at most once per tally, which FinishArea needs to compare whole totals.
void c_ChangedAreaTracker::AddToTally(std::uint32_t tally, std::uint64_t key, std::uint64_t pixels)
{
    std::vector<c_PairCount>& counts = m_Tallies[tally];
    for (c_PairCount& count : counts)
        if (count.key == key)
        {
            count.pixels += pixels;
            return;
        }
    counts.push_back({key, pixels});
}

// The two must differ, or the counts would be doubled and then cleared. They do, as no two open
// areas share a tally.
void c_ChangedAreaTracker::MergeTally(std::uint32_t into, std::uint32_t from)
{
    for (const c_PairCount& count : m_Tallies[from])
        AddToTally(into, count.key, count.pixels);
    m_Tallies[from].clear();
    m_FreeTallies.push_back(from);
}

void c_ChangedAreaTracker::FinishArea(c_OpenArea& open)
{
    std::vector<c_PairCount>& counts = m_Tallies[open.tally];
    // The "smallest" here is the pair with most pixels, and the lower key on a tie: with key 7 at
    // 10 pixels, key 3 at 10 and key 9 at 4, key 3 wins. The tie rule makes the result independent
    // of the order of merging. The tally cannot be empty, since every area has at least one run
    // and every run a span.
    const auto main = std::min_element(counts.begin(), counts.end(), [](const c_PairCount& a, const c_PairCount& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.key < b.key;
    });
    open.area.mainChange = c_BiomePair::OfKey(main->key);
    counts.clear();
    m_FreeTallies.push_back(open.tally);
    m_Sink(open.area);
}

void c_ChangedAreaTracker::SplitIntoRuns(const std::vector<c_ChangeSpan>& spans)
{
    m_Runs.clear();
    for (std::size_t i = 0; i < spans.size(); ++i)
    {
        // Spans of different pairs still form one run when they touch: 2 to 5 and 5 to 9 become 2
        // to 9, while a span starting at 10 opens another.
        if (!m_Runs.empty() && m_Runs.back().end == spans[i].start)
        {
            m_Runs.back().end = spans[i].end;
            m_Runs.back().lastSpan = i + 1;
        }
        else
            m_Runs.push_back({spans[i].start, spans[i].end, i, i + 1});
    }
}

// A run that shares a column with a run above joins its area.
void c_ChangedAreaTracker::JoinRunsAbove()
{
    // Nodes below this number are the open areas; node areas + i is run i of the new row.
    const std::uint32_t areas = static_cast<std::uint32_t>(m_Open.size());
    m_Parent.resize(areas + m_Runs.size());
    std::iota(m_Parent.begin(), m_Parent.end(), 0u);
    std::size_t above = 0;
    for (std::uint32_t i = 0; i < m_Runs.size(); ++i)
    {
        // Ends are exclusive, so a run above from 2 to 5 and a new one from 5 to 8 share no column
        // and stay apart: diagonal contact does not join. Runs ascend, so what is skipped here
        // cannot matter to later runs.
        while (above < m_RunsAbove.size() && m_RunsAbove[above].end <= m_Runs[i].start)
            ++above;
        // Uses its own index, because a wide run above may also overlap the next new run.
        for (std::size_t j = above; j < m_RunsAbove.size() && m_RunsAbove[j].start < m_Runs[i].end; ++j)
            Join(areas + i, m_AreaOfRunAbove[j]);
    }
}

// Every root reached from this row's runs is an area still open; the
// pixels of the runs are counted into it.
void c_ChangedAreaTracker::OpenNewAreas(const std::vector<c_ChangeSpan>& spans)
{
    const std::uint32_t areas = static_cast<std::uint32_t>(m_Open.size());
    m_NewArea.assign(m_Parent.size(), kNone);
    m_NewOpen.clear();
    m_NewAreaOfRun.resize(m_Runs.size());
    for (std::uint32_t i = 0; i < m_Runs.size(); ++i)
    {
        const c_Run& run = m_Runs[i];
        const std::uint32_t root = Root(areas + i);
        if (m_NewArea[root] == kNone)
        {
            m_NewArea[root] = static_cast<std::uint32_t>(m_NewOpen.size());
            c_ChangedArea area;
            area.left = run.start;
            area.right = run.end - 1;
            area.top = area.bottom = m_Row;
            // The pixel's index in row order, widened to 64 bits before multiplying. In a map 1000
            // wide, column 5 of row 3 is 3005.
            area.firstPixel = std::uint64_t(m_Row) * m_Width + run.start;
            m_NewOpen.push_back({area, kNone});
        }
        c_OpenArea& open = m_NewOpen[m_NewArea[root]];
        open.area.pixels += run.end - run.start;
        open.area.left = std::min(open.area.left, run.start);
        open.area.right = std::max(open.area.right, run.end - 1);
        m_NewAreaOfRun[i] = m_NewArea[root];
    }
    // The tallies of the areas above are carried over before the new
    // pixels are counted, so that a long-lived area's tally moves whole.
    CarryOrFinishOldAreas();
    for (std::uint32_t i = 0; i < m_Runs.size(); ++i)
    {
        c_OpenArea& open = m_NewOpen[m_NewAreaOfRun[i]];
        if (open.tally == kNone)
            open.tally = TakeTally();
        for (std::size_t s = m_Runs[i].firstSpan; s < m_Runs[i].lastSpan; ++s)
            AddToTally(open.tally, spans[s].pair.Key(), spans[s].end - spans[s].start);
    }
}

// An area above that no run of this row joined has ended.
void c_ChangedAreaTracker::CarryOrFinishOldAreas()
{
    for (std::uint32_t r = 0; r < m_Open.size(); ++r)
    {
        c_OpenArea& old = m_Open[r];
        const std::uint32_t root = Root(r);
        if (m_NewArea[root] == kNone)
        {
            FinishArea(old);
            continue;
        }
        c_OpenArea& joined = m_NewOpen[m_NewArea[root]];
        // The bottom is not merged, as the new area already has the current row, which lies below
        // any old one.
        joined.area.pixels += old.area.pixels;
        joined.area.left = std::min(joined.area.left, old.area.left);
        joined.area.right = std::max(joined.area.right, old.area.right);
        joined.area.top = std::min(joined.area.top, old.area.top);
        joined.area.firstPixel = std::min(joined.area.firstPixel, old.area.firstPixel);
        // The first old area hands its tally over as it is; others that meet in the same new area
        // are added to it and their tallies freed.
        if (joined.tally == kNone)
            joined.tally = old.tally;
        else
            MergeTally(joined.tally, old.tally);
    }
}

// Needs a call for every row, also one without changes: an empty row ends all open areas and keeps
// m_Row in step with the map.
void c_ChangedAreaTracker::AddRow(const std::vector<c_ChangeSpan>& spans)
{
    SplitIntoRuns(spans);
    JoinRunsAbove();
    OpenNewAreas(spans);
    m_Open.swap(m_NewOpen);
    m_RunsAbove.swap(m_Runs);
    m_AreaOfRunAbove.swap(m_NewAreaOfRun);
    ++m_Row;
}

// m_Row is not set back, so another comparison needs a new tracker.
void c_ChangedAreaTracker::Finish()
{
    for (c_OpenArea& open : m_Open)
        FinishArea(open);
    m_Open.clear();
    m_RunsAbove.clear();
    m_AreaOfRunAbove.clear();
}
