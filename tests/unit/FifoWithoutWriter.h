#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO that nothing else opens: a reader or a writer that opens it the
// usual way waits for the other end for ever.
class c_FifoWithoutWriter
{
public:
    explicit c_FifoWithoutWriter(const std::string& path) : m_Path(path)
    {
        m_Made = mkfifo(path.c_str(), 0644) == 0;
    }

    bool Made() const { return m_Made; }

    // Runs work on a thread of its own. Should it still wait after a few
    // seconds, the other end is opened to set it free (a reader that stays
    // until the work ends, so that writes cannot break the pipe; a writer
    // that leaves at once, so that reads end), and the answer is false: the
    // test fails instead of hanging.
    bool FinishesWithoutWaiting(const std::function<void()>& work) const
    {
        std::future<void> done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return true;
        const int reader = open(m_Path.c_str(), O_RDONLY | O_NONBLOCK);
        do
        {
            const int writer = open(m_Path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        } while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
        if (reader >= 0)
            close(reader);
        return false;
    }

private:
    std::string m_Path;
    bool m_Made = false;
};
