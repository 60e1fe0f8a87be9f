#include "check/RowPipe.h"

#include "raster/HelperThread.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <new>

namespace
{
// 16 rows of a 16K map are 1 MiB: enough that handing a batch over costs
// nothing beside reading it, few enough that the memory stays small.
constexpr std::uint32_t kBatchRows = 16;
constexpr std::size_t kBatches = 4;

using RowUse = std::function<void(const std::vector<std::uint32_t>& row)>;

class c_RowPipe
{
public:
    c_RowPipe(c_PngRowReader& reader, std::uint32_t height) : m_Reader(reader), m_Height(height)
    {
        for (std::vector<std::vector<std::uint32_t>>& batch : m_Batches)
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
                m_Changed.wait(lock, [&] { return m_Stopped || batch < m_Used + kBatches; });
                if (m_Stopped)
                    return;
            }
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
    bool Use(const RowUse& use)
    {
        for (std::size_t batch = 0; batch < BatchCount(); ++batch)
        {
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Changed.wait(lock, [&] { return m_Failed || batch < m_Read; });
                if (batch >= m_Read)
                    return false;
            }
            const std::vector<std::vector<std::uint32_t>>& rows = m_Batches[batch % kBatches];
            for (std::uint32_t row = 0; row < RowsOf(batch); ++row)
                use(rows[row]);
            const std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_Used;
            m_Changed.notify_all();
        }
        return true;
    }

    void Stop()
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopped = true;
        m_Changed.notify_all();
    }

private:
    bool ReadBatch(std::vector<std::vector<std::uint32_t>>& rows, std::uint32_t count) noexcept
    {
        try
        {
            for (std::uint32_t row = 0; row < count; ++row)
                if (!m_Reader.NextRow(rows[row]))
                    return false;
            return true;
        }
        catch (const std::bad_alloc&)
        {
            m_OutOfMemory = true;
            return false;
        }
    }

    std::size_t BatchCount() const { return (m_Height + kBatchRows - 1) / kBatchRows; }
    std::uint32_t RowsOf(std::size_t batch) const
    {
        return std::min<std::uint32_t>(kBatchRows, m_Height - static_cast<std::uint32_t>(batch) * kBatchRows);
    }

    c_PngRowReader& m_Reader;
    const std::uint32_t m_Height;
    std::array<std::vector<std::vector<std::uint32_t>>, kBatches> m_Batches;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::size_t m_Read = 0;
    std::size_t m_Used = 0;
    bool m_Failed = false;
    bool m_Stopped = false;

public:
    // Written by the reading thread, read once it has ended.
    bool m_OutOfMemory = false;
};

bool UseRowsInTurn(c_PngRowReader& reader, std::uint32_t height, const RowUse& use)
{
    std::vector<std::uint32_t> row;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        if (!reader.NextRow(row))
            return false;
        use(row);
    }
    return true;
}
}

bool UseRowsReadBeside(c_PngRowReader& reader, std::uint32_t height, const RowUse& use, std::string& error)
{
    c_RowPipe pipe(reader, height);
    c_HelperThread helper;
    bool used = false;
    if (helper.Start([&pipe] { pipe.Read(); }))
    {
        used = pipe.Use(use);
        pipe.Stop();
        helper.Join();
    }
    else
    {
        used = UseRowsInTurn(reader, height, use);
    }
    if (!used)
        error = pipe.m_OutOfMemory ? std::string("out of memory") : reader.Error();
    return used;
}
