/*
 * Runs one save from start to published result. The constructor hands Run to a helper thread, or
 * calls it directly when none starts; Run passes the snapshot's rows to the encoder and then
 * stores the outcome under m_Mutex, which HasEnded, WaitFor and Wait also take. Succeeded and
 * Error read without that mutex, so they are to be called only after one of those three has told
 * of the end.
 */
#include "document/MapSave.h"

#include "png/PngCodec.h"

#include <pthread.h>
#include <sched.h>

#include <new>

c_MapSave::c_MapSave(const wxImage& image, std::string path, std::uint64_t state, MapEncoder encoder)
    : m_Snapshot(image), m_Encoder(std::move(encoder)), m_Path(std::move(path)), m_State(state)
{
    if (!m_Encoder)
        m_Encoder = [](c_PngRowSource& rows, const std::string& file, std::string& error,
                       const ProgressCallback& progress) { return EncodePng(rows, file, error, progress); };
    if (!image.IsOk())
    {
        m_Error = "there is no image to save";
        // No thread will run, so the end is marked here; otherwise Wait would block for good.
        m_HasEnded = true;
        return;
    }
    // A batch thread never takes the processor from painting when it
    // wakes; the encoder's own helper thread is made the same way. Without
    // a thread to spare, the map is written before the window comes back.
    const bool started = m_Thread.Start([this] {
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        Run();
    });
    if (!started)
        Run();
}

c_MapSave::~c_MapSave()
{
    m_Thread.Join();
}

void c_MapSave::Run() noexcept
{
    bool succeeded = false;
    std::string error;
    try
    {
        succeeded = m_Encoder(m_Snapshot, m_Path, error,
                              [this](int percent) { m_Percent.store(percent, std::memory_order_relaxed); });
    }
    catch (const std::bad_alloc&)
    {
        // Run is noexcept: an exception of any other kind from the encoder ends the program.
        error = "out of memory";
    }
    {
        // Outcome and flag change under one lock, so whoever sees m_HasEnded set also sees the
        // final result and message.
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Succeeded = succeeded;
        m_Error = error;
        m_HasEnded = true;
    }
    m_Ended.notify_all();
}

bool c_MapSave::HasEnded() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_HasEnded;
}

bool c_MapSave::WaitFor(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Ended.wait_for(lock, timeout, [this] { return m_HasEnded; });
}

void c_MapSave::Wait() const
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Ended.wait(lock, [this] { return m_HasEnded; });
}
