/*
 * Saves a file by writing a temporary one beside the target and renaming it into place. The
 * constructor makes the temporary file, the caller writes, Finish forces the data to disk and
 * closes, and Commit renames. m_File is set while the stream is open and m_TempPath while there is
 * a temporary file to remove, so Discard, which the destructor calls too, can tell from them what
 * is left to do.
 */
#include "common/SafeFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A save through a symbolic link replaces the file it points to, not the link.
std::string ResolveTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)
        && realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// The temporary file goes into this folder because a rename cannot cross file systems. "map.png"
// gives ".", "/map.png" gives "/" and "maps/a.png" gives "maps".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// New files get the usual permissions, replaced ones keep theirs.
mode_t ModeFor(const std::string& target)
{
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives new
    // files 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}

c_SafeFileWriter::c_SafeFileWriter(const std::string& targetPath)
    : m_TargetPath(ResolveTarget(targetPath))
{
    if (m_TargetPath.empty())
    {
        m_Error = "no file name given";
        return;
    }
    // A device or a pipe would be replaced by a plain file. A folder is
    // left for the rename to refuse.
    struct stat target;
    if (stat(m_TargetPath.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
    {
        m_Error = "cannot replace " + m_TargetPath + ": it is not a regular file";
        return;
    }
    std::string pattern = FolderOf(m_TargetPath) + "/.zp-save-XXXXXX";
    // mkstemp writes the name it chose over the X characters, so pattern holds the real path
    // afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
    {
        Fail("cannot create a file in " + FolderOf(m_TargetPath), errno);
        return;
    }
    m_TempPath = pattern;
    // mkstemp makes the file readable and writable by its owner alone, which the rename would
    // carry over to the target.
    fchmod(fd, ModeFor(m_TargetPath));
    m_File = fdopen(fd, "wb");
    if (m_File == nullptr)
    {
        // Comes before the cleaning up, as close and unlink may change errno.
        Fail("cannot open " + m_TempPath, errno);
        close(fd);
        unlink(m_TempPath.c_str());
        m_TempPath.clear();
    }
}

c_SafeFileWriter::~c_SafeFileWriter()
{
    Discard();
}

bool c_SafeFileWriter::Write(const void* data, std::size_t size)
{
    if (m_File == nullptr)
        return false;
    // Writing nothing counts as success.
    if (size != 0 && std::fwrite(data, 1, size, m_File) != size)
    {
        Fail("write failed", errno);
        return false;
    }
    return true;
}

bool c_SafeFileWriter::Finish()
{
    if (m_File == nullptr)
        return false;
    // Each step runs only if the one before succeeded: fflush hands the data to the system, and
    // fsync then waits for the disk.
    const bool written = std::fflush(m_File) == 0 && !std::ferror(m_File)
        && fsync(fileno(m_File)) == 0;
    // Saved at once, because fclose may overwrite errno; the stream is closed even after a failed
    // write.
    const int writeError = errno;
    const bool closed = std::fclose(m_File) == 0;
    const int closeError = errno;
    m_File = nullptr;
    if (!written || !closed)
    {
        Fail("write failed", written ? closeError : writeError);
        Discard();
        return false;
    }
    // The temporary file stays for Commit to rename; without a Commit the destructor removes it.
    m_Finished = true;
    return true;
}

bool c_SafeFileWriter::Commit()
{
    if (!m_Finished && !Finish())
        return false;
    // True after an earlier Commit, so a second one gives false and touches nothing.
    if (m_TempPath.empty())
        return false;
    if (std::rename(m_TempPath.c_str(), m_TargetPath.c_str()) != 0)
    {
        Fail("cannot replace " + m_TargetPath, errno);
        Discard();
        return false;
    }
    // The temporary name is gone after the rename, so Discard must not unlink it.
    m_TempPath.clear();
    return true;
}

void c_SafeFileWriter::Discard()
{
    if (m_File != nullptr)
    {
        std::fclose(m_File);
        m_File = nullptr;
    }
    if (!m_TempPath.empty())
    {
        unlink(m_TempPath.c_str());
        m_TempPath.clear();
    }
}

void c_SafeFileWriter::Fail(const std::string& what, int errorNumber)
{
    // Keeps the first reason, so that a failure that follows from it does not hide it.
    if (m_Error.empty())
        m_Error = what + (errorNumber != 0 ? std::string(": ") + std::strerror(errorNumber) : std::string());
}
