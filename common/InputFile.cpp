/*
 * Opens files for reading only when they are regular, and tells existing special files from
 * missing ones. The handle version opens first and then judges the descriptor itself.
 */
#include "common/InputFile.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(const std::string& path, std::ifstream& in)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;
    in.open(path, std::ios::binary);
    return in.is_open();
}

c_FileHandle OpenRegularFileForReading(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    // O_NONBLOCK was wanted only for the open, so it is taken off again once the file proves
    // regular.
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0
        || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        close(descriptor);
        return nullptr;
    }
    c_FileHandle file(fdopen(descriptor, "rb"));
    // The handle owns the descriptor only if fdopen succeeded; otherwise it must be closed here.
    if (!file)
        close(descriptor);
    return file;
}

bool IsSpecialFile(const std::string& path)
{
    std::error_code ignored;
    const auto status = std::filesystem::status(path, ignored);
    // A missing path gives false, as does one whose status cannot be told.
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
