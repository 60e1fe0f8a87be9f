/*
 * Opens files and judges them by the open descriptor, not by the path, so that the file tested is
 * the file used. The opens do not wait, and blocking is restored once the file proves regular. The
 * other functions give the reason for a refusal, the size of an open file, and whether a path
 * names something special.
 */
#include "common/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(const std::string& path, std::ifstream& in)
{
    // Must stay open until the stream is, since its name under /proc/self/fd lasts only as long as
    // the descriptor.
    const c_FileHandle file = OpenRegularFileForReading(path);
    if (!file)
        return false;
    // The descriptor's own name opens the very file judged above, whatever
    // the path names by now.
    in.open("/proc/self/fd/" + std::to_string(fileno(file.get())), std::ios::binary);
    return in.is_open();
}

c_FileHandle OpenRegularFileAs(const std::string& path, int flags, const char* mode)
{
    // Without O_NONBLOCK, opening a FIFO waits for the other end, which may
    // never come.
    const int descriptor = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    const int openFlags = fcntl(descriptor, F_GETFL);
    // Any failure here counts as a refusal, and the descriptor, which no handle owns yet, is
    // closed by hand.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || openFlags < 0
        || fcntl(descriptor, F_SETFL, openFlags & ~O_NONBLOCK) != 0)
    {
        close(descriptor);
        return nullptr;
    }
    c_FileHandle file(fdopen(descriptor, mode));
    // A failed fdopen leaves the descriptor with the caller.
    if (!file)
        close(descriptor);
    return file;
}

std::string WhyNotARegularFile(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    struct stat info;
    const bool regular = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    close(descriptor);
    return regular ? std::string() : "not a regular file";
}

std::uint64_t FileBytes(std::FILE* file)
{
    struct stat info;
    // The test for a positive size also keeps a negative one from turning into a huge unsigned
    // number.
    return fstat(fileno(file), &info) == 0 && info.st_size > 0 ? std::uint64_t(info.st_size) : 0;
}

bool IsSpecialFile(const std::string& path)
{
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
