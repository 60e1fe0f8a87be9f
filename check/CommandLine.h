#pragma once

#include <ostream>

// The program's command-line modes, which run without a display: checking
// maps, writing biome masks, help and version. Anything else on the
// command line names maps for the windows to open.
bool IsCommandLineMode(int argc, const char* const* argv);

// Runs a command-line mode and returns the exit code: 0 when every map
// passed (or the work is done), 1 when a map has a problem, 2 when a file
// cannot be read or an argument is wrong, the reason on err. Writes no
// file other than the masks asked for.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
