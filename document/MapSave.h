#pragma once

#include "document/SaveSnapshot.h"
#include "base/HelperThread.h"
#include "base/Progress.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// Writes the rows to a PNG file at path; false with the reason in error.
using MapEncoder = std::function<bool(c_PngRowSource& rows, const std::string& path, std::string& error,
                                      const ProgressCallback& progress)>;

// A map written to its file on threads of its own, as it was when the save
// began, while painting goes on (see c_SaveSnapshot). The file is replaced
// only once it is complete.
class c_MapSave
{
public:
    // image must stay where it is until the save has ended; state names the
    // map's history state the file gets. The encoder is EncodePng unless
    // another is given.
    c_MapSave(const wxImage& image, std::string path, std::uint64_t state, MapEncoder encoder = {});
    // Waits for the save to end.
    ~c_MapSave();
    c_MapSave(const c_MapSave&) = delete;
    c_MapSave& operator=(const c_MapSave&) = delete;

    c_SaveSnapshot& Snapshot() { return m_Snapshot; }
    const c_SaveSnapshot& Snapshot() const { return m_Snapshot; }
    const std::string& Path() const { return m_Path; }
    std::uint64_t State() const { return m_State; }

    int Percent() const { return m_Percent.load(std::memory_order_relaxed); }
    bool HasEnded() const;
    // True once the save has ended, waiting at most timeout.
    bool WaitFor(std::chrono::milliseconds timeout) const;
    void Wait() const;
    // Once it has ended: whether the file is complete, else why not.
    bool Succeeded() const { return m_Succeeded; }
    const std::string& Error() const { return m_Error; }

private:
    void Run() noexcept;

    c_SaveSnapshot m_Snapshot;
    MapEncoder m_Encoder;
    const std::string m_Path;
    const std::uint64_t m_State;
    std::atomic<int> m_Percent{0};
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Ended;
    bool m_HasEnded = false;
    bool m_Succeeded = false;
    std::string m_Error;
    c_HelperThread m_Thread;
};
