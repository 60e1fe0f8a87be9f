#pragma once

#include <ostream>

// zone_painter --diff: compares two versions of a map without a display.

// Whether the command line asks for a comparison.
bool AsksForDiff(int argc, const char* const* argv);

// Returns the exit code: 0 when the maps are equal, 1 when they differ, 2
// when a file cannot be read or an argument is wrong, the reason on err.
// Writes nothing but the picture asked for with --image. usage follows the
// reason for a wrong argument.
int RunDiffCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const char* usage);
