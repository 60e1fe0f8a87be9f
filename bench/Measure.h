#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Helpers of zp_measure, the program that bench/run.sh times this
// program's operations with. Every figure is printed as one "name value"
// line for the script to pick up.

template <class Work>
double SecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline void PrintFigure(const std::string& name, double value)
{
    std::printf("%s %.6f\n", name.c_str(), value);
    std::fflush(stdout);
}

inline void PrintMedians(const std::map<std::string, std::vector<double>>& figures)
{
    for (const auto& [name, values] : figures)
        PrintFigure(name, Median(values));
}

// Resident memory of the process, now ("VmRSS") and at its peak since the
// peak was last reset ("VmHWM"), in MiB.
inline double StatusMiB(const char* key)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    double kib = 0;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':')
            kib = std::atof(line + keyLength + 1);
    std::fclose(status);
    return kib / 1024;
}

inline void ResetPeakMemory()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// Says what went wrong; returns the exit code of a failed command.
inline int Fail(const std::string& what)
{
    std::fprintf(stderr, "zp_measure: %s\n", what.c_str());
    return 1;
}

// The measuring commands; each returns the process's exit code.
int MakeMapCommand(int side, const std::string& path);
int MakeSpeckledMapCommand(int side, const std::string& path);
int MakeDiffMapsCommand(int side, const std::string& strokesPath, const std::string& replacedPath);
int CheckCommand(int side, const std::string& path, bool afterSession);
int CheckOpenCommand(int side, const std::string& path);
int OpenCommand(const std::string& path);
int FreshMemoryCommand(bool smallPages);
int OpenWxCommand(const std::string& path);
int SaveCommand(const std::string& source, const std::string& path);
int SaveWxCommand(const std::string& source, const std::string& path);
int FillCommand(int side, int runs);
int MovesCommand(int runs);
int FillsCommand(int runs);
int PaintCommand(int runs);
int ZoomCommand(int runs);
int LevelsCommand(int runs);
int MapChecksCommand(int runs);
int StrokesCommand(int runs);
int HistoryMemoryCommand();
int SmoothBordersCommand(int runs);
int RecoveryCommand(int runs, const std::string& mapFile, const std::string& folder);
int JournalDelayCommand(int steps, const std::string& folder);
int SessionCommand(const std::string& source, const std::string& path);
int MakeReferenceCommand(int side, const std::string& path);
int ReferenceLoadCommand(const std::string& path);
int DisplayCommand(int runs, const std::string& referencePath);
