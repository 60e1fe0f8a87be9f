/*
 * Scales work counts to whole percentages and passes on only those above the last one reported.
 */
#include "base/Progress.h"

#include <algorithm>

// The callback is kept by reference, so it must outlive this object. A total of 0 counts as 1,
// which avoids dividing by zero.
c_PercentProgress::c_PercentProgress(const ProgressCallback& callback, std::uint64_t total)
    : m_Callback(callback), m_Total(std::max<std::uint64_t>(total, 1))
{
}

void c_PercentProgress::Report(std::uint64_t done)
{
    if (!m_Callback)
        return;
    const int percent = static_cast<int>(std::min(done, m_Total) * 100 / m_Total);
    if (percent > m_Last)
    {
        m_Last = percent;
        m_Callback(percent);
    }
}
