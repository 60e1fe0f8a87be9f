#pragma once

#include <cstdio>
#include <string>

// "paintbrush.log" in the working directory. Each load or save opens it anew,
// so it only ever holds the lines of the latest operation. Every line is
// flushed at once so that the log tells how far an operation got even if the
// program dies right after.
class c_BrushLog
{
public:
    c_BrushLog();
    ~c_BrushLog();
    c_BrushLog(const c_BrushLog&) = delete;
    c_BrushLog& operator=(const c_BrushLog&) = delete;

    // A log that cannot be opened is silently dropped: logging must never
    // stop a brush from loading or saving.
    void Line(const std::string& text);
    void Close();

private:
    std::FILE* m_File = nullptr;
};
