// The map check's row reader and checker on any file, and the rules parser
// on the same bytes.
#include "check/CheckRules.h"
#include "check/MapChecker.h"
#include "png/PngRowReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <sstream>

namespace
{
// A header may claim any size; rows past this many pixels are not worth a
// fuzzing run, and a real check refuses such sizes before reading rows.
constexpr std::uint64_t kMostPixels = 1 << 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    std::istringstream rulesText(std::string(reinterpret_cast<const char*>(data), size));
    c_CheckRules parsed;
    std::string error;
    if (!ParseCheckRules(rulesText, parsed, error) && error.rfind("line ", 0) != 0)
        std::abort();

    WriteInputFile("map.png", data, size);
    c_PngRowReader reader;
    if (!reader.Open("map.png") || std::uint64_t(reader.Width()) * reader.Height() > kMostPixels || !reader.Start())
        return 0;
    c_CheckSettings settings;
    settings.rules.smallestRegion = 3;
    settings.neverTouching.push_back({0, 0xFFFFFF, "black touches white"});
    c_MapChecker checker(reader.Width(), settings);
    std::vector<std::uint32_t> row;
    for (std::uint32_t y = 0; y < reader.Height(); ++y)
    {
        if (!reader.NextRow(row))
            return 0;
        if (row.size() != reader.Width())
            std::abort();
        checker.AddRow(row);
    }
    reader.Finish();
    c_MapCheck check;
    checker.Finish(check);
    if (check.coverage.totalPixels != std::uint64_t(reader.Width()) * reader.Height())
        std::abort();
    return 0;
}
