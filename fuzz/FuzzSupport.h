#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Common set-up of the fuzz targets. The file code takes paths and writes its
// logs to the working directory, so each fuzzing process has a private
// temporary folder of its own, removed when the process ends.
void StartFuzzing();

// Makes the private folder the working directory for as long as it lives.
// libFuzzer itself keeps the folder it was started in, where it reads the
// corpus and writes what it finds.
class c_InFuzzFolder
{
public:
    c_InFuzzFolder();
    ~c_InFuzzFolder();
    c_InFuzzFolder(const c_InFuzzFolder&) = delete;
    c_InFuzzFolder& operator=(const c_InFuzzFolder&) = delete;
};

// Replaces the file `name` in the private folder with the fuzzer's input.
void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// Writes a fixed helper file into the private folder (a brush a paint bar can name, a data file).
void WriteFixtureFile(const std::string& name, const std::string& contents);

// A tiny valid PNG picture, for brushes whose data file should load.
std::string SmallPngPicture();
