/*
 * Tests what kind of file a path names before anything reads it.
 */
#include "brushes/InputFile.h"

#include <filesystem>

bool OpenRegularFile(const std::string& path, std::ifstream& in)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;
    in.open(path, std::ios::binary);
    return in.is_open();
}

bool IsSpecialFile(const std::string& path)
{
    std::error_code ignored;
    // Links are followed, so a link to a folder counts as special.
    const auto status = std::filesystem::status(path, ignored);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
