/*
 * Decides from the times it is given whether a report is shown; a refused report changes nothing,
 * so waits run from the last one shown.
 */
#include "base/ProgressPacing.h"

c_ProgressPacing::c_ProgressPacing(Clock::duration showAfter, Clock::duration updateEvery, Clock::time_point start)
    : m_Start(start), m_ShowAfter(showAfter), m_UpdateEvery(updateEvery)
{
}

bool c_ProgressPacing::IsDue(Clock::time_point now)
{
    if (m_Shown ? now - m_LastShown < m_UpdateEvery : now - m_Start < m_ShowAfter)
        return false;
    m_Shown = true;
    m_LastShown = now;
    return true;
}
