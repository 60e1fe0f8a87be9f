#pragma once

#include <chrono>

// When a long operation's progress is worth showing: not for work that is
// over within showAfter of its start, so that quick work never flashes a
// dialog by, and from then on at most every updateEvery, since each update
// lets the toolkit redraw, which takes milliseconds.
class c_ProgressPacing
{
public:
    using Clock = std::chrono::steady_clock;

    c_ProgressPacing(Clock::duration showAfter, Clock::duration updateEvery, Clock::time_point start = Clock::now());

    // Whether a report made at now is shown; once one is, the operation is
    // counted as shown.
    bool IsDue(Clock::time_point now = Clock::now());

private:
    Clock::time_point m_Start;
    Clock::duration m_ShowAfter;
    Clock::duration m_UpdateEvery;
    bool m_Shown = false;
    Clock::time_point m_LastShown;
};
