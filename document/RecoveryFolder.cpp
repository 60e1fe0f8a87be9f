/*
 * Tells the journals of running programs from those left behind, by means of file locks. A
 * c_RecoveryFolder holds a flock on a lock file named after its owner, and its journals carry the
 * same owner name. FindLeftJournals groups the folder's entries by owner and tries each lock; one
 * it can take means that the program is gone, and the open lock moves into the c_LeftJournals
 * returned. The kernel drops a flock when its process ends, even by a crash, so a leftover lock
 * file alone does not count as a running program.
 */
#include "document/RecoveryFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
constexpr const char* kJournalEnd = ".journal";
constexpr const char* kLockEnd = ".lock";

bool MakeFolders(const std::string& path)
{
    // Searching from position 1 skips the leading slash: "/a/b" makes "/a", then "/a/b".
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes back when a plain file has the name, so only this check shows that the
    // path is a folder.
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool EndsWith(const std::string& name, const std::string& end)
{
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Owners are named by process and start time: digits, letters a-f and '-'.
bool IsOwnerName(const std::string& owner)
{
    return !owner.empty()
        && std::all_of(owner.begin(), owner.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-'; });
}

// "owner.N.journal" and "owner.lock" give their owner; other names none.
std::string OwnerOf(const std::string& name)
{
    std::string owner;
    // Cut at the first dot, "12-ab.3.journal" gives "12-ab". The hidden ".12-ab.lock" gives an
    // empty owner, and "12-ab.3.journal.kept" has neither ending, so scans pass over both.
    if (EndsWith(name, kJournalEnd) || EndsWith(name, kLockEnd))
        owner = name.substr(0, name.find('.'));
    return IsOwnerName(owner) ? owner : std::string();
}

// Whether the open file is still the one the path names (not removed and
// made again by another program meanwhile).
bool IsStillAt(int file, const std::string& path)
{
    struct stat opened, named;
    return ::fstat(file, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino
        && opened.st_dev == named.st_dev;
}
}

std::string DefaultRecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is passed over as if unset.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/zone-painter/recovery";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/zone-painter/recovery";
}

// The lock is taken under a hidden name and then put in place, so that no
// other program ever sees it in place and not yet taken.
c_RecoveryFolder::c_RecoveryFolder(std::string folder) : m_Folder(std::move(folder))
{
    if (!MakeFolders(m_Folder))
        return;
    // Process numbers are used again over time; the time in the name keeps a new program from
    // taking over the name of a gone one.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char owner[64];
    std::snprintf(owner, sizeof owner, "%ld-%llx", long(::getpid()),
                  static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    m_Owner = owner;
    m_LockPath = m_Folder + "/" + m_Owner + kLockEnd;
    const std::string hidden = m_Folder + "/." + m_Owner + kLockEnd;
    m_LockFile = ::open(hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_LockFile < 0)
        return;
    // A flock belongs to the open file and not to its name, so it stays held through the rename.
    if (::flock(m_LockFile, LOCK_EX | LOCK_NB) != 0 || ::rename(hidden.c_str(), m_LockPath.c_str()) != 0)
    {
        ::close(m_LockFile);
        ::unlink(hidden.c_str());
        m_LockFile = -1;
    }
}

// The name is removed while the lock is still held. Closed first, the file could be locked by
// another program, which would then lose its name.
c_RecoveryFolder::~c_RecoveryFolder()
{
    if (m_LockFile < 0)
        return;
    ::unlink(m_LockPath.c_str());
    ::close(m_LockFile);
}

std::string c_RecoveryFolder::NewJournalPath()
{
    return m_Folder + "/" + m_Owner + "." + std::to_string(++m_Journals) + kJournalEnd;
}

c_LeftJournals c_RecoveryFolder::FindLeftJournals() const
{
    c_LeftJournals left;
    if (!IsOk())
        return left;
    std::map<std::string, std::vector<std::string>> byOwner;
    if (DIR* dir = ::opendir(m_Folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            const std::string owner = OwnerOf(name);
            if (owner.empty() || owner == m_Owner)
                continue;
            // The entry is made for a lone lock file too, so that a gone program without journals
            // also has its lock taken and later deleted.
            std::vector<std::string>& journals = byOwner[owner];
            if (EndsWith(name, kJournalEnd))
                journals.push_back(m_Folder + "/" + name);
        }
        ::closedir(dir);
    }
    for (auto& [owner, journals] : byOwner)
        if (HoldIfGone(owner, left))
        {
            // The order is that of text, so journal 10 of an owner comes before its journal 2.
            std::sort(journals.begin(), journals.end());
            left.m_Journals.insert(left.m_Journals.end(), journals.begin(), journals.end());
        }
    return left;
}

// A running program holds its lock; a gone one's lock is free, or missing.
bool c_RecoveryFolder::HoldIfGone(const std::string& owner, c_LeftJournals& left) const
{
    const std::string path = m_Folder + "/" + owner + kLockEnd;
    // O_CREAT makes a missing lock anew, so that journals without one can be held against other
    // programs as well.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    // LOCK_NB fails at once when the owner still runs, instead of waiting for it to end. The file
    // may also have been unlinked between open and flock; a lock on a file without its name would
    // keep nobody out.
    if (::flock(file, LOCK_EX | LOCK_NB) != 0 || !IsStillAt(file, path))
    {
        ::close(file);
        return false;
    }
    left.m_Locks.push_back({path, file});
    return true;
}

c_LeftJournals::c_LeftJournals(c_LeftJournals&& other) noexcept
    : m_Journals(std::move(other.m_Journals)), m_Locks(std::move(other.m_Locks))
{
    // A lock left in other would have its file closed twice, once by each destructor.
    other.m_Locks.clear();
}

// A gone program's lock goes once none of its journals is left.
c_LeftJournals::~c_LeftJournals()
{
    for (const c_Lock& lock : m_Locks)
    {
        // Without ".lock" the path is folder and owner. The dot added for the comparison keeps
        // owner "12-a" from matching the journals of "12-ab".
        const std::string owner = lock.path.substr(0, lock.path.size() - std::string(kLockEnd).size());
        const bool journalsLeft = std::any_of(m_Journals.begin(), m_Journals.end(), [&](const std::string& journal) {
            return journal.compare(0, owner.size() + 1, owner + ".") == 0;
        });
        if (!journalsLeft)
            ::unlink(lock.path.c_str());
        ::close(lock.file);
    }
}

void c_LeftJournals::Remove(const std::string& journal)
{
    ::unlink(journal.c_str());
    m_Journals.erase(std::remove(m_Journals.begin(), m_Journals.end(), journal), m_Journals.end());
}

void c_LeftJournals::RemoveAll()
{
    // Goes over a copy, because Remove erases from m_Journals, which would upset both the loop and
    // the reference passed.
    for (const std::string& journal : std::vector<std::string>(m_Journals))
        Remove(journal);
}

std::string c_LeftJournals::KeepAside(const std::string& journal)
{
    const std::string kept = journal + ".kept";
    // When the rename fails, the journal stays listed under its old path, and so its owner's lock
    // file is kept too.
    if (::rename(journal.c_str(), kept.c_str()) != 0)
        return journal;
    m_Journals.erase(std::remove(m_Journals.begin(), m_Journals.end(), journal), m_Journals.end());
    return kept;
}
