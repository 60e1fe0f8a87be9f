#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Ways to make a save fail the way a user's disk makes it fail. Each undoes
// itself when it goes out of scope.

// A small tmpfs mounted on an empty folder, which FillLeaving fills up.
// Mounting needs root (or CAP_SYS_ADMIN); Mounted says whether it worked.
class c_SmallTmpfs
{
public:
    explicit c_SmallTmpfs(const std::string& folder)
        : m_Folder(folder)
    {
        m_Mounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m,mode=0777") == 0;
        if (!m_Mounted)
            m_Why = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) + "); it needs root";
    }
    ~c_SmallTmpfs()
    {
        if (m_Mounted)
            umount2(m_Folder.c_str(), MNT_DETACH);
    }
    c_SmallTmpfs(const c_SmallTmpfs&) = delete;
    c_SmallTmpfs& operator=(const c_SmallTmpfs&) = delete;

    bool Mounted() const { return m_Mounted; }
    const std::string& Why() const { return m_Why; }

    // Writes a filler file until the disk is full, then frees one page of
    // it: room for a small file, not for a large one.
    bool FillLeavingOnePage() const
    {
        const std::string filler = m_Folder + "/.filler";
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const std::string block(1 << 16, 'f');
        off_t size = 0;
        for (ssize_t written = 1; written > 0; size += written > 0 ? written : 0)
            written = write(fd, block.data(), block.size());
        const long page = sysconf(_SC_PAGESIZE);
        const bool full = errno == ENOSPC && size > page && ftruncate(fd, (size / page - 1) * page) == 0;
        close(fd);
        return full;
    }

private:
    std::string m_Folder;
    bool m_Mounted = false;
    std::string m_Why;
};

// Every write past `bytes` into any file fails with EFBIG, as on a full disk.
// Runs anywhere; without the signal ignored the process would be killed.
class c_FileSizeLimit
{
public:
    explicit c_FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Previous);
        m_PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~c_FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Previous);
        std::signal(SIGXFSZ, m_PreviousHandler);
    }
    c_FileSizeLimit(const c_FileSizeLimit&) = delete;
    c_FileSizeLimit& operator=(const c_FileSizeLimit&) = delete;

private:
    rlimit m_Previous{};
    void (*m_PreviousHandler)(int) = nullptr;
};

// Takes write permission on a folder away. Root ignores permissions, so
// there the process acts as the user "nobody" (effective IDs only, so it
// can take root back) while the folder stays root's. Denied says whether it
// worked; everything the process must still write needs to be writable by
// others.
class c_NoWritePermission
{
public:
    explicit c_NoWritePermission(const std::string& folder)
        : m_Folder(folder)
    {
        if (geteuid() != 0)
        {
            m_Denied = chmod(folder.c_str(), 0555) == 0;
            m_Changed = m_Denied;
            return;
        }
        chmod(folder.c_str(), 0755);
        if (setegid(kNobody) != 0 || seteuid(kNobody) != 0)
        {
            m_Why = "root cannot act as another user here (" + std::string(std::strerror(errno)) + ")";
            setegid(0);
            return;
        }
        m_ActsAsNobody = true;
        m_Denied = faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0;
        if (!m_Denied)
            m_Why = "the folder stays writable for another user";
    }
    ~c_NoWritePermission()
    {
        if (m_ActsAsNobody)
        {
            // The effective user first: only root may change the group back.
            if (seteuid(0) != 0 || setegid(0) != 0)
                std::abort();
        }
        if (m_Changed)
            chmod(m_Folder.c_str(), 0755);
    }
    c_NoWritePermission(const c_NoWritePermission&) = delete;
    c_NoWritePermission& operator=(const c_NoWritePermission&) = delete;

    bool Denied() const { return m_Denied; }
    const std::string& Why() const { return m_Why; }

private:
    static constexpr uid_t kNobody = 65534;
    std::string m_Folder;
    bool m_Denied = false;
    bool m_Changed = false;
    bool m_ActsAsNobody = false;
    std::string m_Why;
};
