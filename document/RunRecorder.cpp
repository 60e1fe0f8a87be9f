/*
 * Pays the budget for each enlargement of the list before making it, and hands the whole sum back
 * on destruction.
 */
#include "document/RunRecorder.h"

#include "document/HistoryBudget.h"

namespace
{
constexpr std::size_t kFirstRuns = 256;
}

c_RunRecorder::~c_RunRecorder()
{
    m_Budget.Release(m_Reserved);
}

void c_RunRecorder::Add(const c_RowRun& run)
{
    if (m_Overflowed)
        return;
    if (m_Runs.size() == m_Runs.capacity())
    {
        // Growth at least doubles the list: room for 256 runs, then 512, then 1024.
        const std::size_t more = std::max(kFirstRuns, m_Runs.capacity()) * sizeof(c_RowRun);
        if (!m_Budget.Reserve(more))
        {
            m_Overflowed = true;
            std::vector<c_RowRun>().swap(m_Runs);
            return;
        }
        m_Reserved += more;
        m_Runs.reserve(m_Runs.capacity() + more / sizeof(c_RowRun));
    }
    m_Runs.push_back(run);
}
