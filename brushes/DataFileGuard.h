#pragma once

#include <cstdint>
#include <string>

// A brush names its own data file, and a brush read from elsewhere may name
// any file at all. Saving the brush may replace that file only when it is
// new or already a data file of the brush's kind, and never when it is the
// text brush file being written. Otherwise reason says why not.
bool MayWriteDataFile(const std::string& dataPath, const std::string& textBrushPath,
                      std::int32_t brushType, std::string& reason);
