#pragma once

#include "png/PngRowReader.h"
#include "check/RegionTracker.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Each row of a started reader goes through two stages, each taking the
// rows in order: the first, on a helper thread that reads the rows, turns a
// row into its runs (and may count them); the second, on the caller's
// thread, uses the runs. Inflating a map and checking it so share the two
// cores; a few batches of rows are held at most. Without a thread to spare
// the stages run in turn. False with the reader's reason when a row cannot
// be read (the rows before it went through both stages).
using RowFirstStage = std::function<void(const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs)>;
using RowSecondStage = std::function<void(const std::vector<c_RegionRun>& runs)>;
bool ReadRowsInTwoStages(c_PngRowReader& reader, std::uint32_t height, const RowFirstStage& first,
                         const RowSecondStage& second, std::string& error);
