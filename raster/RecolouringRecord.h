#pragma once

#include "raster/Recolouring.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// The making of a c_Recolouring by working threads, each recording its own
// part of the map in row order.

// Asks the allowance for the working threads one at a time; once it has
// refused, no thread records any more.
class c_SharedAllowance
{
public:
    explicit c_SharedAllowance(const RecordAllowance& allowance) : m_Allowance(allowance) {}

    bool Take(std::size_t bytes);
    bool Refused() const { return m_Refused.load(); }
    std::size_t Granted() const { return m_Granted; }

private:
    const RecordAllowance& m_Allowance;
    std::mutex m_Mutex;
    std::atomic<bool> m_Refused{false};
    std::size_t m_Granted = 0;
};

// One thread's share: its runs while they are recorded, and what it changed,
// counted even when the record is dropped.
class c_PartRecord
{
public:
    // A run the thread has painted, after the runs it added before.
    void Add(const c_RecolouredRun& run, std::uint64_t width, c_SharedAllowance& allowance);

private:
    friend c_Recolouring JoinPartRecords(std::vector<c_PartRecord>& parts, const c_SharedAllowance& allowance);

    void Count(const c_RecolouredRun& run, std::uint64_t width);

    std::vector<std::vector<c_RecolouredRun>> m_Pieces;
    bool m_Recording = true;
    std::uint64_t m_Pixels = 0;
    std::uint64_t m_Left = UINT64_MAX, m_Right = 0, m_Top = UINT64_MAX, m_Bottom = 0;
};

// The parts, in the order of the map's pixels they cover, as one record;
// their runs are moved out of them.
c_Recolouring JoinPartRecords(std::vector<c_PartRecord>& parts, const c_SharedAllowance& allowance);
