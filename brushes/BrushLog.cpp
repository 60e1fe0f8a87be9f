/*
 * Starts the log afresh in the working directory and flushes after each line, so earlier lines
 * outlast a crash; if the file did not open, lines are dropped.
 */
#include "brushes/BrushLog.h"

namespace
{
const char* const BRUSH_LOG_NAME = "paintbrush.log";
}

c_BrushLog::c_BrushLog()
    : m_File(std::fopen(BRUSH_LOG_NAME, "w"))
{
}

c_BrushLog::~c_BrushLog()
{
    Close();
}

void c_BrushLog::Line(const std::string& text)
{
    if (m_File == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), m_File);
    std::fputc('\n', m_File);
    std::fflush(m_File);
}

void c_BrushLog::Close()
{
    if (m_File != nullptr)
    {
        std::fclose(m_File);
        m_File = nullptr;
    }
}
