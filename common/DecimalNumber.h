#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Reads a decimal integer the way the program's text files store them:
// leading white space, an optional sign, then digits; whatever follows the
// digits is ignored. Returns nothing when there is no digit or the value does
// not fit a signed 32-bit integer.
std::optional<std::int32_t> ParseDecimalInt32(const std::string& text);
