/*
 * Passes the rows of a map through two stages on two threads, joined by a ring of kBatches batches
 * of runs. The helper thread reads rows, applies the first stage and publishes a batch by raising
 * m_Read; the caller's thread waits for that, applies the second stage and frees the slot by
 * raising m_Used. The counters and the failed and stopped flags change under m_Mutex, with one
 * condition variable for both directions, while the batches themselves are filled and used outside
 * the lock. When no helper thread starts, the stages alternate row by row on the caller's thread.
 */
#include "check/RowPipe.h"

#include "base/HelperThread.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <new>

namespace
{
// 16 rows are enough that handing a batch over costs nothing beside reading
// it, few enough that the memory stays small (a 16K map's rows have at most
// 3 MiB of runs).
constexpr std::uint32_t kBatchRows = 16;
constexpr std::size_t kBatches = 4;

using RunsBatch = std::vector<std::vector<c_RegionRun>>;

class c_RowPipe
{
public:
    c_RowPipe(c_PngRowReader& reader, std::uint32_t height, const RowFirstStage& first)
        : m_Reader(reader), m_Height(height), m_First(first)
    {
        for (RunsBatch& batch : m_Batches)
            batch.resize(kBatchRows);
    }

    // Each batch in turn: its slot is free once the user took the batch
    // kBatches before it.
    void Read() noexcept
    {
        for (std::size_t batch = 0; batch < BatchCount(); ++batch)
        {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                // With four slots, batch 4 goes into slot 0 and so waits until m_Used is 1, which
                // means batch 0 has been used.
                m_Changed.wait(lock, [&] { return m_Stopped || batch < m_Used + kBatches; });
                if (m_Stopped)
                    return;
            }
            // Done without the lock: m_Read has not passed this batch yet, so Use keeps away from
            // the slot.
            const bool read = ReadBatch(m_Batches[batch % kBatches], RowsOf(batch));
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Failed = !read;
            m_Read += read ? 1 : 0;
            m_Changed.notify_all();
            if (!read)
                return;
        }
    }

    // False once a batch could not be read.
    bool Use(const RowSecondStage& second)
    {
        for (std::size_t batch = 0; batch < BatchCount(); ++batch)
        {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [&] { return m_Failed || batch < m_Read; });
                // Tests the count and not m_Failed, so batches read before a failure are still
                // used: with m_Read at 3, batches 0 to 2 go through and batch 3 gives false.
                if (batch >= m_Read)
                    return false;
            }
            // Needs no lock, as Read cannot refill this slot before m_Used goes up below.
            const RunsBatch& runs = m_Batches[batch % kBatches];
            for (std::uint32_t row = 0; row < RowsOf(batch); ++row)
                second(runs[row]);
            const std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Used;
            m_Changed.notify_all();
        }
        return true;
    }

    bool RanOutOfMemory() const { return m_OutOfMemory; }

    void Stop()
    {
        // Wakes a Read that still waits for a free slot and makes it return, so that the join
        // cannot hang.
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopped = true;
        m_Changed.notify_all();
    }

private:
    bool ReadBatch(RunsBatch& runs, std::uint32_t count) noexcept
    {
        // Read is noexcept, so running out of memory must become a failed batch here; leaving as
        // an exception it would end the program.
        try
        {
            for (std::uint32_t row = 0; row < count; ++row)
            {
                if (!m_Reader.NextRow(m_Row))
                    return false;
                m_First(m_Row, runs[row]);
            }
            return true;
        }
        catch (const std::bad_alloc&)
        {
            m_OutOfMemory = true;
            return false;
        }
    }

    // Rounds up so that a short last batch counts: 40 rows make 3 batches, and RowsOf(2) is 40 -
    // 32 = 8. A height of 0 makes none, and Use then succeeds at once.
    std::size_t BatchCount() const { return (m_Height + kBatchRows - 1) / kBatchRows; }
    std::uint32_t RowsOf(std::size_t batch) const
    {
        return std::min<std::uint32_t>(kBatchRows, m_Height - static_cast<std::uint32_t>(batch) * kBatchRows);
    }

    c_PngRowReader& m_Reader;
    const std::uint32_t m_Height;
    const RowFirstStage& m_First;
    // The reading thread's.
    std::vector<std::uint32_t> m_Row;
    std::array<RunsBatch, kBatches> m_Batches;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::size_t m_Read = 0;
    std::size_t m_Used = 0;
    bool m_Failed = false;
    bool m_Stopped = false;
    // Written by the reading thread, read once it has ended.
    bool m_OutOfMemory = false;
};

bool StagesInTurn(c_PngRowReader& reader, std::uint32_t height, const RowFirstStage& first,
                  const RowSecondStage& second)
{
    std::vector<std::uint32_t> row;
    std::vector<c_RegionRun> runs;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        if (!reader.NextRow(row))
            return false;
        first(row, runs);
        second(runs);
    }
    return true;
}
}

bool ReadRowsInTwoStages(c_PngRowReader& reader, std::uint32_t height, const RowFirstStage& first,
                         const RowSecondStage& second, std::string& error)
{
    // Declared before the helper because the thread works on it by reference.
    c_RowPipe pipe(reader, height, first);
    c_HelperThread helper;
    bool used = false;
    if (helper.Start([&pipe] { pipe.Read(); }))
    {
        used = pipe.Use(second);
        pipe.Stop();
        // The join must come before the error is put together below, as m_OutOfMemory is written
        // without the lock.
        helper.Join();
    }
    else
    {
        used = StagesInTurn(reader, height, first, second);
    }
    if (!used)
        error = pipe.RanOutOfMemory() ? std::string("out of memory") : reader.Error();
    return used;
}
