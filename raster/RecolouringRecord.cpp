/*
 * Collects the changed runs of each thread and merges them into one c_Recolouring. Add first
 * counts a run's pixels and extent, then stores it, asking the shared allowance whenever a new
 * piece is needed. One refusal drops the runs of all parts, while counts and bounds stay right.
 * JoinPartRecords must wait until the threads are done, as it reads their totals without a lock.
 */
#include "raster/RecolouringRecord.h"

#include <algorithm>

namespace
{
// One piece of the record: 1 MiB, and its share of the list of pieces.
constexpr std::size_t kRunsPerPiece = 65536;
constexpr std::size_t kPieceBytes = kRunsPerPiece * sizeof(c_RecolouredRun) + 2 * sizeof(std::vector<c_RecolouredRun>);
}

bool c_SharedAllowance::Take(std::size_t bytes)
{
    if (m_Refused.load(std::memory_order_relaxed))
        return false;
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // Another thread may have been refused while this one waited for the lock; without this second
    // look the allowance would be asked again.
    if (m_Refused.load(std::memory_order_relaxed))
        return false;
    if (m_Allowance && !m_Allowance(bytes))
    {
        m_Refused = true;
        return false;
    }
    m_Granted += bytes;
    return true;
}

// At width 100, a run of 30 from pixel 250 covers columns 50 to 79 of row 2. A run of 20 from 290
// goes on into row 3, so it counts as columns 0 to 99. The length must be at least 1.
void c_PartRecord::Count(const c_RecolouredRun& run, std::uint64_t width)
{
    const std::uint64_t last = std::uint64_t(run.firstPixel) + run.length - 1;
    const std::uint64_t firstRow = run.firstPixel / width;
    const std::uint64_t lastRow = last / width;
    m_Left = std::min(m_Left, firstRow == lastRow ? run.firstPixel % width : 0);
    m_Right = std::max(m_Right, firstRow == lastRow ? last % width : width - 1);
    m_Top = std::min(m_Top, firstRow);
    m_Bottom = std::max(m_Bottom, lastRow);
    m_Pixels += run.length;
}

// A piece is granted before it is allocated, so a refused record never
// allocated more than it was given.
void c_PartRecord::Add(const c_RecolouredRun& run, std::uint64_t width, c_SharedAllowance& allowance)
{
    Count(run, width);
    if (!m_Recording)
        return;
    if (m_Pieces.empty() || m_Pieces.back().size() == kRunsPerPiece)
    {
        if (!allowance.Take(kPieceBytes))
        {
            m_Recording = false;
            // Swapping with an empty list gives the memory back at once, including the list's own.
            std::vector<std::vector<c_RecolouredRun>>().swap(m_Pieces);
            return;
        }
        m_Pieces.emplace_back();
        m_Pieces.back().reserve(kRunsPerPiece);
    }
    m_Pieces.back().push_back(run);
}

c_Recolouring JoinPartRecords(std::vector<c_PartRecord>& parts, const c_SharedAllowance& allowance)
{
    c_Recolouring result;
    std::uint64_t left = UINT64_MAX, right = 0, top = UINT64_MAX, bottom = 0;
    for (const c_PartRecord& part : parts)
    {
        if (part.m_Pixels == 0)
            continue;
        left = std::min(left, part.m_Left);
        right = std::max(right, part.m_Right);
        top = std::min(top, part.m_Top);
        bottom = std::max(bottom, part.m_Bottom);
        result.pixels += part.m_Pixels;
    }
    // Without a change the edges still hold their starting values, which make no rectangle. They
    // are inclusive, hence the 1: columns 10 to 19 are 10 wide.
    if (result.pixels != 0)
        result.bounds = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                         static_cast<int>(bottom - top + 1)};
    result.granted = allowance.Granted();
    result.recorded = !allowance.Refused();
    if (!result.recorded)
        return result;
    for (c_PartRecord& part : parts)
        for (auto& piece : part.m_Pieces)
            result.pieces.push_back(std::move(piece));
    return result;
}
