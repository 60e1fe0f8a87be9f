#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <string>

// Why a PNG is refused before its pixels are decoded, in words for the
// user; empty when nothing stands in the way.

// No side beyond 65536, no more pixel bytes (as the file stores them) than
// a file of fileBytes can hold compressed, and no more decoded bytes than
// the machine has memory: a small hostile file never asks for gigabytes.
// decodedChannels is 3 or 4.
std::string DecodeRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t filePixelBytes,
                          int decodedChannels, std::uint64_t fileBytes);

// A header of another size than expected means the file changed since its
// size was judged. An expected size of 0 x 0 accepts any.
std::string ChangedSizeRefusal(const wxSize& expected, std::uint32_t width, std::uint32_t height);

std::string OutOfMemoryRefusal(std::uint64_t width, std::uint64_t height);
