#include "common/LogFile.h"

#include <unistd.h>

// Emptied only once it is known to be a regular file: a device or a FIFO
// must be left alone.
c_LogFile::c_LogFile(const char* name)
    : m_File(name == nullptr ? nullptr : OpenRegularFileAs(name, O_WRONLY | O_CREAT, "w"))
{
    if (m_File && ftruncate(fileno(m_File.get()), 0) != 0)
        m_File.reset();
}

void c_LogFile::Line(const std::string& text)
{
    if (!m_File)
        return;
    std::fwrite(text.data(), 1, text.size(), m_File.get());
    std::fputc('\n', m_File.get());
    std::fflush(m_File.get());
}
