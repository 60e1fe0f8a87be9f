#include "base/BackgroundPrefault.h"

#include <cstdint>
#include <sys/mman.h>

namespace
{
// One huge page at a time: small enough to stop soon after the two meet.
constexpr std::size_t kStepBytes = std::size_t(2) << 20;
// Below this the thread costs more than it saves.
constexpr std::size_t kSmallestBufferBytes = std::size_t(64) << 20;
}

c_BackgroundPrefault::c_BackgroundPrefault(unsigned char* buffer, std::size_t bytes)
    : m_Buffer(buffer), m_Bytes(bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Without a helper the caller's own writes fault the pages as usual.
    if (bytes >= kSmallestBufferBytes)
        m_Helper.Start([this] { Run(); });
#endif
}

c_BackgroundPrefault::~c_BackgroundPrefault()
{
    m_Stop.store(true, std::memory_order_relaxed);
    m_Helper.Join();
}

void c_BackgroundPrefault::Run() noexcept
{
#ifdef MADV_POPULATE_WRITE
    const auto first = reinterpret_cast<std::uintptr_t>(m_Buffer);
    // madvise takes whole pages; the steps fall on huge page boundaries.
    std::uintptr_t end = (first + m_Bytes) & ~(kStepBytes - 1);
    while (!m_Stop.load(std::memory_order_relaxed) && end >= first + kStepBytes)
    {
        const std::uintptr_t begin = end - kStepBytes;
        // Near the caller its own writes are about to fault the pages.
        if (begin < first + m_Written.load(std::memory_order_relaxed) + kStepBytes)
            return;
        if (madvise(reinterpret_cast<void*>(begin), kStepBytes, MADV_POPULATE_WRITE) != 0)
            return;
        end = begin;
    }
#endif
}
