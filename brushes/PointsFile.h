#pragma once

#include "brushes/BrushLog.h"
#include "brushes/PaintBrush.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Reads "X,Y" lines into points. A coordinate that is not a number, or lies
// outside 0 to the brush size (both ends included), fails the whole read;
// the reason goes to the log and to standard error.
bool ReadPoints(std::istream& in, std::uint32_t sizeX, std::uint32_t sizeY, c_BrushLog& log,
                std::vector<c_BrushPoint>& points);

// Writes the points as "X,Y" lines, logging the outcome. A failure leaves any
// previous file at the path as it was.
bool WritePointsFile(const std::string& path, const std::vector<c_BrushPoint>& points,
                     std::int32_t pointCount, c_BrushLog& log);

// True when every line of the file is an "X,Y" pair of whole integers (blank
// lines allowed): the only kind of file a point brush may overwrite.
bool IsPointsFile(const std::string& path);
