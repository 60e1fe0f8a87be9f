#pragma once

#include <cstdint>
#include <functional>

// Reports how far a long operation has come, 0 to 100.
using ProgressCallback = std::function<void(int percent)>;

// Turns counts of work done into percentages and calls back only when the
// whole percentage grows, so a long operation costs at most 101 calls
// however finely it counts, and the shown progress never goes backwards.
class c_PercentProgress
{
public:
    c_PercentProgress(const ProgressCallback& callback, std::uint64_t total);

    void Report(std::uint64_t done);

private:
    const ProgressCallback& m_Callback;
    std::uint64_t m_Total;
    int m_Last = -1;
};
