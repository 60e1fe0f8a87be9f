/*
 * Calls a row source on a helper thread and queues its rows in m_Ready, from which Next hands them
 * out in order. The buffers Next gets from its caller go back through m_Spare to be filled again.
 * m_Lock guards both containers and the ending flags, but is not held while the source works.
 */
#include "check/RowReadAhead.h"

c_RowReadAhead::c_RowReadAhead(std::uint32_t height, MapRowSource source)
    : m_Height(height), m_Source(std::move(source))
{
    m_Threaded = m_Thread.Start([this] { ReadAll(); });
}

c_RowReadAhead::~c_RowReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.Join();
}

void c_RowReadAhead::ReadAll()
{
    // One call more than there are rows: the one with y equal to the height only confirms the end
    // and queues nothing.
    for (std::uint32_t y = 0; y <= m_Height; ++y)
    {
        std::vector<std::uint32_t> row;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Changed.wait(lock, [this] { return m_Stopping || m_Ready.size() < kRowsAhead; });
            if (m_Stopping)
                return;
            if (!m_Spare.empty())
            {
                row.swap(m_Spare.back());
                m_Spare.pop_back();
            }
        }
        const bool read = m_Source(y, row);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (!read)
                m_Failed = true;
            else if (y < m_Height)
                m_Ready.push_back(std::move(row));
            m_Ended = !read || y == m_Height;
        }
        m_Changed.notify_all();
        if (!read)
            return;
    }
}

bool c_RowReadAhead::Next(std::uint32_t y, std::vector<std::uint32_t>& row)
{
    // Without a thread the source is called directly, and y is passed on to it; otherwise y only
    // tells the closing call from a row.
    if (!m_Threaded)
        return m_Source(y, row);
    std::unique_lock<std::mutex> lock(m_Lock);
    if (y == m_Height)
    {
        m_Changed.wait(lock, [this] { return m_Ended; });
        return !m_Failed;
    }
    m_Changed.wait(lock, [this] { return !m_Ready.empty() || m_Ended; });
    // Rows queued before a failure are still handed out; false comes only once the queue is empty.
    if (m_Ready.empty())
        return false;
    m_Spare.push_back(std::move(row));
    row.swap(m_Ready.front());
    m_Ready.pop_front();
    lock.unlock();
    m_Changed.notify_all();
    return true;
}
