#pragma once

#include "common/SafeFileWriter.h"

#include <cstddef>
#include <cstdint>

void PutBigEndian32(unsigned char* out, std::uint32_t value);

// One chunk: its length, type, data and CRC. False when the writer fails.
bool WritePngChunk(c_SafeFileWriter& writer, const char* type, const unsigned char* data, std::size_t size);

// The signature and the header chunk of an 8-bit image without interlace.
bool WritePngHead(c_SafeFileWriter& writer, std::uint32_t width, std::uint32_t height, unsigned char colourType);
