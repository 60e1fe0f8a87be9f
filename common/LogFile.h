#pragma once

#include "common/RegularFile.h"

#include <string>

// A log file in the working directory that holds only the lines of the
// latest operation: opening empties it, and every line is flushed at once so
// that the log tells how far an operation got even if the program dies
// right after. A log that cannot be opened, or is no regular file, is
// dropped silently: logging must never stop or hold up an operation.
class c_LogFile
{
public:
    // A null name makes a log that drops every line.
    explicit c_LogFile(const char* name);

    void Line(const std::string& text);
    void Close() { m_File.reset(); }

private:
    c_FileHandle m_File;
};
