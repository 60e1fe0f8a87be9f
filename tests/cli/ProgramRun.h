#pragma once

// Runs the real program the way a build pipeline does: no display, a
// working folder of its own, exit code and standard output read back.
#include "support/TempDir.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

struct c_ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// environment: NAME=value settings for the program, separated by blanks.
inline c_ProgramRun RunZonePainter(const TempDir& dir, const std::string& arguments,
                                   const std::string& environment = "")
{
    // Beside the folder, which must hold only what the program writes; named
    // by this process, since the command-line tests run side by side.
    const std::string errFile = dir.File("../stderr-of-run-" + std::to_string(getpid()));
    const std::string command = "cd " + ShellQuoted(dir.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + environment
        + " " + ShellQuoted(ZONE_PAINTER) + " " + arguments + " 2>" + ShellQuoted(errFile);
    c_ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadWholeFile(errFile);
    std::remove(errFile.c_str());
    return run;
}

inline std::set<std::string> FilesInFolder(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}
