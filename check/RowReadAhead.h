#pragma once

#include "check/BiomeMasks.h"
#include "base/HelperThread.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// Reads the rows of a map on a helper thread a few rows ahead of their use,
// so that decoding one map overlaps the work on another: a comparison reads
// two files in the time of one. Without a thread to spare, rows are read
// when asked for.
class c_RowReadAhead
{
public:
    static constexpr std::size_t kRowsAhead = 32;

    // The source is called for rows 0 to height in order, on the helper
    // thread; whatever it reports into must not be looked at before Next
    // has returned false or this object has gone.
    c_RowReadAhead(std::uint32_t height, MapRowSource source);
    ~c_RowReadAhead();
    c_RowReadAhead(const c_RowReadAhead&) = delete;
    c_RowReadAhead& operator=(const c_RowReadAhead&) = delete;

    // As a MapRowSource: rows in order, then y equal to the height to
    // confirm that the map ended soundly.
    bool Next(std::uint32_t y, std::vector<std::uint32_t>& row);

private:
    void ReadAll();

    std::uint32_t m_Height;
    MapRowSource m_Source;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::vector<std::uint32_t>> m_Ready;
    std::vector<std::vector<std::uint32_t>> m_Spare;
    bool m_Ended = false;
    bool m_Failed = false;
    bool m_Stopping = false;
    bool m_Threaded = false;
    c_HelperThread m_Thread;
};
