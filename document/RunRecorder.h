#pragma once

#include "raster/RegionFill.h"

#include <vector>

class c_HistoryBudget;

// Keeps the runs a fill paints, for its undo step, taking their memory from
// the history budget as the list grows. When the budget cannot give it, the
// runs are dropped and the fill can no longer be undone.
class c_RunRecorder
{
public:
    explicit c_RunRecorder(c_HistoryBudget& budget) : m_Budget(budget) {}
    ~c_RunRecorder();
    c_RunRecorder(const c_RunRecorder&) = delete;
    c_RunRecorder& operator=(const c_RunRecorder&) = delete;

    void Add(const c_RowRun& run);
    bool Overflowed() const { return m_Overflowed; }
    std::vector<c_RowRun>& Runs() { return m_Runs; }

private:
    c_HistoryBudget& m_Budget;
    std::vector<c_RowRun> m_Runs;
    std::size_t m_Reserved = 0;
    bool m_Overflowed = false;
};
