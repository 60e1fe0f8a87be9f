#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class c_MapHistory;

// The memory that the undo histories of all open maps may hold together.
// When they need more, the oldest steps of any map go first. Changes being
// recorded take their memory from it as they grow.
class c_HistoryBudget
{
public:
    static constexpr std::size_t kDefaultLimit = std::size_t(256) << 20;

    explicit c_HistoryBudget(std::size_t limit = kDefaultLimit) : m_Limit(limit) {}
    c_HistoryBudget(const c_HistoryBudget&) = delete;
    c_HistoryBudget& operator=(const c_HistoryBudget&) = delete;

    std::size_t Limit() const { return m_Limit; }
    // Drops the oldest steps when the new limit is lower.
    void SetLimit(std::size_t limit);
    // Kept steps and recordings in progress.
    std::size_t Used() const;

    // Takes bytes for a recording, dropping old steps as needed; false when
    // they cannot be had even so.
    bool Reserve(std::size_t bytes);
    void Release(std::size_t bytes);
    // Drops the oldest steps until the kept ones fit again.
    void Trim();

    // Names the state of a map after each change; later changes get larger
    // serials, so the smallest is the oldest change of all maps.
    std::uint64_t NextSerial() { return ++m_LastSerial; }

    void Join(c_MapHistory* history);
    void Leave(c_MapHistory* history);

private:
    bool DropOldestStep();

    std::size_t m_Limit;
    std::size_t m_Reserved = 0;
    std::uint64_t m_LastSerial = 0;
    std::vector<c_MapHistory*> m_Histories;
};
