#pragma once

#include "document/JournalRecords.h"

#include <wx/image.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The recovery journal of one map with unsaved changes: its source and
// title, then each finished step as the pixels of its area after it, so
// that replaying the steps on the source rebuilds the map. The file is
// written on a thread of its own, so painting never waits for the disk; it
// exists only while the map differs from its source, and a map closed
// normally leaves none behind.
class c_MapJournal
{
public:
    // Told once, on the writing thread, when the journal cannot be written
    // (a full disk); it then stands still until the map is next cleared.
    using ProblemReport = std::function<void(const std::string& line)>;

    c_MapJournal(std::string path, c_JournalHead head, ProblemReport report = {});
    ~c_MapJournal();
    c_MapJournal(const c_MapJournal&) = delete;
    c_MapJournal& operator=(const c_MapJournal&) = delete;

    const std::string& Path() const { return m_Path; }

    // A finished step: the area's pixels as the image now holds them.
    void RecordStep(const wxImage& image, const c_PixelArea& area);
    // The same, as the colours the step left, worked out on the journal's
    // thread.
    void RecordColoursLeft(std::function<c_ColourRuns()> coloursLeft);
    // The map is as its source again.
    void Clear();
    // The map was saved as this file: it is the source from now on.
    void Saved(const c_MapSource& source);
    // Steps recorded before (framed records), with which the map starts.
    void Adopt(std::string stepRecords);
    // Waits until everything asked so far is done; false when some of it
    // could not be written, so that the journal does not hold it.
    bool Flush();

private:
    struct c_Job
    {
        enum class c_Kind
        {
            Step,
            Clear,
            Source,
            Records
        } kind;
        // A small step's pixels are copied, a large one's read as runs.
        c_AreaPixels pixels;
        c_ColourRuns runs;
        std::function<c_ColourRuns()> coloursLeft;
        c_MapSource source;
        std::string records;
    };

    void Queue(c_Job job);
    void Run();
    void Do(c_Job& job);
    bool Append(const std::string& bytes);
    int CreateFile();
    void RemoveFile();

    const std::string m_Path;
    ProblemReport m_Report;
    // The writing thread's own.
    c_JournalHead m_Head;
    int m_File = -1;
    std::size_t m_Size = 0;
    bool m_Stuck = false;

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<c_Job> m_Jobs;
    // The memory of the last step copied, for the next: fresh pages cost
    // more than copying into them.
    std::vector<unsigned char> m_Spare;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};
