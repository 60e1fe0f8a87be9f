#pragma once

#include "brushes/BrushLog.h"
#include "brushes/PaintBrush.h"
#include "common/SafeFileWriter.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Reads "X,Y" lines into points. A coordinate that is not a number, or lies
// outside 0 to the brush size (both ends included), fails the whole read;
// the reason goes to the log and to standard error.
bool ReadPoints(std::istream& in, std::uint32_t sizeX, std::uint32_t sizeY, c_BrushLog& log,
                std::vector<c_BrushPoint>& points);

// Writes the points as "X,Y" lines to file, which the caller commits.
// written counts the points written before a failure.
bool WritePoints(c_SafeFileWriter& file, const std::vector<c_BrushPoint>& points, std::size_t& written);

// True when the file reads as the points of a point brush of some size: the
// only kind of file a point brush may overwrite, so that every point brush
// that loads can be saved back.
bool IsPointsFile(const std::string& path);
