#include "document/MapJournal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace
{
constexpr std::size_t kLargestCopy = std::size_t(4) << 20;
}

c_MapJournal::c_MapJournal(std::string path, c_JournalHead head, ProblemReport report)
    : m_Path(std::move(path)), m_Report(std::move(report)), m_Head(std::move(head))
{
    try
    {
        m_Thread = std::thread(&c_MapJournal::Run, this);
    }
    catch (const std::system_error&)
    {
        // Without a thread to spare, the journal is written as it comes.
    }
}

// Closing a map, saved or discarded, leaves no journal behind; what is
// still queued would only be removed again.
c_MapJournal::~c_MapJournal()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    RemoveFile();
}

// Copying a stroke's pixels takes a fraction of painting it, finding their
// runs nearly as long; the copy of a whole-map fill would be as large as
// the map, its runs are few.
void c_MapJournal::RecordStep(const wxImage& image, const c_PixelArea& area)
{
    std::size_t pixels = 0;
    for (const c_PixelSegment& segment : area)
        pixels += segment.length;
    if (pixels <= kLargestCopy)
    {
        std::vector<unsigned char> buffer;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            buffer.swap(m_Spare);
        }
        Queue({c_Job::c_Kind::Step, CopyAreaPixels(image, area, std::move(buffer)), {}, {}, {}, {}});
    }
    else
        Queue({c_Job::c_Kind::Step, {}, ReadColourRuns(image, area), {}, {}, {}});
}

void c_MapJournal::RecordColoursLeft(std::function<c_ColourRuns()> coloursLeft)
{
    Queue({c_Job::c_Kind::Step, {}, {}, std::move(coloursLeft), {}, {}});
}

void c_MapJournal::Clear()
{
    Queue({c_Job::c_Kind::Clear, {}, {}, {}, {}, {}});
}

void c_MapJournal::Saved(const c_MapSource& source)
{
    Queue({c_Job::c_Kind::Source, {}, {}, {}, source, {}});
}

void c_MapJournal::Adopt(std::string stepRecords)
{
    Queue({c_Job::c_Kind::Records, {}, {}, {}, {}, std::move(stepRecords)});
}

bool c_MapJournal::Flush()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Busy; });
    return !m_Stuck;
}

void c_MapJournal::Queue(c_Job job)
{
    if (!m_Thread.joinable())
    {
        Do(job);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

// The journal's thread has the painting's share of the processor: at nice
// 10, on a machine whose cores were all busy, it got a tenth of a core and
// finished steps reached the disk long after the release. As a batch
// thread it still does not take the processor from the painting thread
// the moment a step wakes it. Named, it is found in a list of threads.
void c_MapJournal::Run()
{
    pthread_setname_np(pthread_self(), "map journal");
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
        if (m_Stop)
            break;
        c_Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        m_Busy = true;
        lock.unlock();
        Do(job);
        lock.lock();
        m_Busy = false;
        if (m_Jobs.empty())
            m_Idle.notify_all();
    }
    m_Busy = false;
    m_Idle.notify_all();
}

void c_MapJournal::Do(c_Job& job)
{
    switch (job.kind)
    {
    case c_Job::c_Kind::Clear:
        RemoveFile();
        return;
    case c_Job::c_Kind::Source:
        RemoveFile();
        m_Head.source = job.source;
        return;
    case c_Job::c_Kind::Step:
        if (!job.pixels.area.empty())
        {
            job.runs = ColourRunsOf(job.pixels);
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (job.pixels.rgb.capacity() > m_Spare.capacity())
                m_Spare.swap(job.pixels.rgb);
        }
        if (job.coloursLeft)
            job.runs = job.coloursLeft();
        Append(FrameRecord(c_RecordKind::Step, EncodeStep(job.runs)));
        return;
    case c_Job::c_Kind::Records:
        Append(job.records);
        return;
    }
}

// A journal is begun with its head on its first step. A failed write is
// cut off again, so that the journal still ends in a whole step, and the
// journal stands still: a later step without this one would rebuild a map
// that never was.
bool c_MapJournal::Append(const std::string& bytes)
{
    if (m_Stuck)
        return false;
    std::string data;
    int error = 0;
    if (m_File < 0)
    {
        error = CreateFile();
        m_Size = 0;
        data = FrameRecord(c_RecordKind::Head, EncodeHead(m_Head));
    }
    data += bytes;
    for (std::size_t done = 0; error == 0 && done < data.size();)
    {
        const ssize_t written = ::write(m_File, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            error = written < 0 ? errno : ENOSPC;
        else
            done += std::size_t(written);
    }
    if (error == 0 && ::fdatasync(m_File) != 0 && errno != EINVAL)
        error = errno;
    if (error == 0)
    {
        m_Size += data.size();
        return true;
    }
    if (m_File >= 0 && ::ftruncate(m_File, static_cast<off_t>(m_Size)) != 0)
        m_Size = 0;
    m_Stuck = true;
    if (m_Report)
        m_Report("Cannot write the recovery journal " + m_Path + " : " + std::strerror(error)
                 + " : the changes to " + m_Head.title + " from now until it is saved cannot be recovered");
    return false;
}

// The folder is synced as well as the file, so that after a power cut the
// journal is found where it was written: a journal that replaces another
// must be there before that one goes.
int c_MapJournal::CreateFile()
{
    m_File = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_File < 0)
        return errno;
    const std::string folder = m_Path.substr(0, m_Path.find_last_of('/') + 1);
    const int folderFile = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFile < 0)
        return 0;
    const int error = ::fsync(folderFile) != 0 && errno != EINVAL ? errno : 0;
    ::close(folderFile);
    return error;
}

void c_MapJournal::RemoveFile()
{
    if (m_File >= 0)
    {
        ::close(m_File);
        m_File = -1;
        ::unlink(m_Path.c_str());
    }
    m_Size = 0;
    m_Stuck = false;
}
