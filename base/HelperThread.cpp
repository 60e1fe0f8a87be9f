/*
 * Runs one piece of work at a time on a std::thread and turns a failed start into a return value.
 */
#include "base/HelperThread.h"

#include <system_error>

bool c_HelperThread::Start(std::function<void()> work)
{
    // Assigning to a std::thread that is still joinable ends the program, so earlier work is
    // waited for first.
    Join();
    try
    {
        m_Thread = std::thread(std::move(work));
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

void c_HelperThread::Join()
{
    if (m_Thread.joinable())
        m_Thread.join();
}
