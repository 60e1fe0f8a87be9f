#pragma once

#include <fstream>
#include <string>

// Opens a file for reading only when it is a regular file: a folder would read
// as empty, and a device or pipe could block or never end.
bool OpenRegularFile(const std::string& path, std::ifstream& in);

// True when the path names something that exists but is not a regular file.
bool IsSpecialFile(const std::string& path);
