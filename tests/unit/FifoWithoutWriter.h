#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO that nothing writes to: a reader that opens it the usual way waits
// for a writer for ever.
class c_FifoWithoutWriter
{
public:
    explicit c_FifoWithoutWriter(const std::string& path) : m_Path(path)
    {
        m_Made = mkfifo(path.c_str(), 0644) == 0;
    }

    bool Made() const { return m_Made; }

    // Runs work on a thread of its own. Should it still wait after a few
    // seconds, the FIFO is opened for writing and closed again to set it
    // free, and the answer is false: the test fails instead of hanging.
    bool FinishesWithoutWaiting(const std::function<void()>& work) const
    {
        std::future<void> done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return true;
        do
        {
            const int writer = open(m_Path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
        return false;
    }

private:
    std::string m_Path;
    bool m_Made = false;
};
