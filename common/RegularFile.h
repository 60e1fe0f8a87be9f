#pragma once

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>

// Opens a file for reading only when it is a regular file: a folder would read
// as empty, and a device or pipe could block or never end. Judged on the
// opened file, as OpenRegularFileAs does.
bool OpenRegularFile(const std::string& path, std::ifstream& in);

struct c_FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using c_FileHandle = std::unique_ptr<std::FILE, c_FileCloser>;

// Opens path with the open(2) flags as a C stream in mode only when it is a
// regular file, judged on the opened file itself, so that nothing put in its
// place meanwhile can block the open. Null when the file cannot be opened or
// is not a regular file.
c_FileHandle OpenRegularFileAs(const std::string& path, int flags, const char* mode);

inline c_FileHandle OpenRegularFileForReading(const std::string& path)
{
    return OpenRegularFileAs(path, O_RDONLY, "rb");
}

// The size of an open file; 0 when it is empty or cannot be told.
std::uint64_t FileBytes(std::FILE* file);

// Why path cannot be read as a regular file ("not a regular file", or the
// system's reason it cannot be opened); empty when it can. Judged on the
// opened file, which is then closed again.
std::string WhyNotARegularFile(const std::string& path);

// True when the path names something that exists but is not a regular file.
bool IsSpecialFile(const std::string& path);
