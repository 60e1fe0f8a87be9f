#pragma once

#include "raster/Progress.h"

#include <wx/image.h>

#include <cstdint>
#include <string>

// Reads only the PNG header. False when the file is not a PNG.
bool ReadPngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height);

// Decodes a PNG into an 8-bit RGB image, with an alpha channel when the file
// carries transparency. False (and an invalid image) when it cannot be read.
bool DecodePng(const std::string& path, wxImage& image, const ProgressCallback& progress = {});

// Writes an 8-bit colour PNG (RGBA when the image has alpha) at zlib level 9,
// memory level 9, default strategy, replacing the file only once complete.
bool EncodePng(const wxImage& image, const std::string& path, std::string& error,
               const ProgressCallback& progress = {});
