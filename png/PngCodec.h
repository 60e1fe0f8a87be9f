#pragma once

#include "png/PngRowSource.h"
#include "base/Progress.h"

#include <wx/image.h>

#include <cstdint>
#include <cstdio>
#include <string>

// Reads only the PNG header. False when the file is not a PNG.
bool ReadPngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height);

// Decodes a PNG into an 8-bit RGB image, with an alpha channel when the file
// carries transparency. False, with an invalid image and the reason in
// error, when it cannot be read.
bool DecodePng(const std::string& path, wxImage& image, std::string& error, const ProgressCallback& progress = {});

// The same for a file whose size was judged from its header a moment ago: a
// file that has changed to another size since is refused before decoding.
bool DecodePngOfSize(const std::string& path, std::uint32_t width, std::uint32_t height, wxImage& image,
                     std::string& error, const ProgressCallback& progress = {});

// For readers that decode PNGs by other means: why the PNG at the current
// position of file is not worth decoding (a header claiming more pixels than
// the file could hold or memory could take), or empty. The position is kept.
std::string PngSizeRefusal(std::FILE* file);

// Writes an 8-bit colour PNG (RGBA when the image has alpha) at zlib level 9,
// memory level 9, default strategy, replacing the file only once complete.
bool EncodePng(const wxImage& image, const std::string& path, std::string& error,
               const ProgressCallback& progress = {});
// The same for rows read as the encoder goes (a map kept as it was while it
// changes).
bool EncodePng(c_PngRowSource& rows, const std::string& path, std::string& error,
               const ProgressCallback& progress = {});
