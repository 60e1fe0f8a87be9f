#pragma once

#include <cstdio>
#include <string>

// Writes a file through a temporary file in the same folder and renames it
// over the target only when everything has been written, so that a failed or
// interrupted save leaves the user's previous file as it was.
class c_SafeFileWriter
{
public:
    explicit c_SafeFileWriter(const std::string& targetPath);
    ~c_SafeFileWriter();

    c_SafeFileWriter(const c_SafeFileWriter&) = delete;
    c_SafeFileWriter& operator=(const c_SafeFileWriter&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    // The stream to write to; null when the temporary file could not be made.
    std::FILE* File() const { return m_File; }
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

    // Flushes, syncs and closes the temporary file without putting it in
    // place, so that a full disk shows before anything is replaced. False on
    // any failure, in which case the temporary file is removed.
    bool Finish();

    // Finishes if that is still to be done, then renames into place. False
    // on any failure, in which case the target is untouched and the
    // temporary file is removed.
    bool Commit();

    // Why the last step failed, for the user's log.
    const std::string& Error() const { return m_Error; }
    const std::string& TargetPath() const { return m_TargetPath; }

private:
    void Discard();
    void Fail(const std::string& what, int errorNumber);

    std::string m_TargetPath;
    std::string m_TempPath;
    std::FILE* m_File = nullptr;
    bool m_Finished = false;
    std::string m_Error;
};
