#pragma once

#include "common/SafeFileWriter.h"
#include "png/PngRowSource.h"
#include "base/Progress.h"

#include <string>

// Writes the whole PNG (8-bit RGB, or RGBA when the rows have alpha) to the
// writer, deflating at zlib level 9, memory level 9, default strategy. Large
// images are deflated on two cores as one standard zlib stream. False with
// the reason in error when something fails; the caller commits or discards.
bool WritePngStream(c_PngRowSource& rows, c_SafeFileWriter& writer, std::string& error,
                    const ProgressCallback& progress);
