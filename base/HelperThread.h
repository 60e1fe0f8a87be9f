#pragma once

#include <functional>
#include <thread>

// A second thread for work that the caller can also do alone: Start says
// false when the system has no thread to spare, and the caller then does the
// work itself. The thread is joined by Join, or at the latest when the
// object goes.
class c_HelperThread
{
public:
    c_HelperThread() = default;
    ~c_HelperThread() { Join(); }
    c_HelperThread(const c_HelperThread&) = delete;
    c_HelperThread& operator=(const c_HelperThread&) = delete;

    bool Start(std::function<void()> work);
    void Join();

private:
    std::thread m_Thread;
};
