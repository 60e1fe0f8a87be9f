#pragma once

#include "base/Progress.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdio>
#include <string>

enum class c_RgbPngDecode
{
    Decoded,
    Refused,
    OtherKind
};

// Decodes the kinds of PNG that maps are saved in, 8-bit RGB or RGBA rows
// without interlacing, reading the file once and whole from its start: the
// image data is inflated in one call into the buffer that becomes the
// image's own, and the row filters are undone there in one forward pass.
//
// OtherKind, with the image untouched, for any other PNG, and for files so
// large beside their image that holding them whole would raise the peak
// memory: the caller decodes those another way, from the file's start.
// Refused, with an invalid image and the reason in error, for a damaged,
// cut short or oversized file, and for one whose header gives another size
// than expected (0 x 0 accepts any).
c_RgbPngDecode DecodeRgbPng(std::FILE* file, wxImage& image, const wxSize& expected, std::string& error,
                            const ProgressCallback& progress = {});
