#pragma once

#include "check/PngRowReader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads the rows of a started reader on a helper thread while the caller
// uses each, in order, on its own: inflating a map and checking it share
// the two cores. A few batches of rows are held at most. Without a thread
// to spare the rows are read and used in turn. False with the reader's
// reason when a row cannot be read (the rows before it were used).
bool UseRowsReadBeside(c_PngRowReader& reader, std::uint32_t height,
                       const std::function<void(const std::vector<std::uint32_t>& row)>& use, std::string& error);
