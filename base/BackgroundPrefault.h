#pragma once

#include "base/HelperThread.h"

#include <atomic>
#include <cstddef>

// The kernel clears every page of a fresh buffer on first touch, and on this
// kind of machine clearing the 768 MiB of a 16K map costs more than decoding
// it. While the caller fills such a buffer from its start, this asks for its
// pages on a second core, from the end backwards, until the two meet. Asking
// never changes a byte, so the two never disturb each other's data. Where
// the system cannot do it, the caller's own writes fault the pages as usual.
class c_BackgroundPrefault
{
public:
    c_BackgroundPrefault(unsigned char* buffer, std::size_t bytes);
    ~c_BackgroundPrefault();
    c_BackgroundPrefault(const c_BackgroundPrefault&) = delete;
    c_BackgroundPrefault& operator=(const c_BackgroundPrefault&) = delete;

    // The caller has written the buffer's first bytes; the helper stops
    // short of them.
    void WrittenUpTo(std::size_t bytes) { m_Written.store(bytes, std::memory_order_relaxed); }

private:
    void Run() noexcept;

    unsigned char* m_Buffer;
    std::size_t m_Bytes;
    std::atomic<std::size_t> m_Written{0};
    std::atomic<bool> m_Stop{false};
    c_HelperThread m_Helper;
};
