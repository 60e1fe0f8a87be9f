#pragma once

#include "common/SafeFileWriter.h"

#include <wx/image.h>
#include <wx/string.h>

#include <string>

// Reads a brush picture as PNG, whatever the file is called, and turns it
// into the brush's black and white form: exactly white pixels stay white,
// every other pixel becomes black, and alpha and mask are dropped.
bool LoadBrushImage(const wxString& path, wxImage& image);

// Writes the picture, in the format the extension of path names, to file,
// which the caller commits. error says why it failed.
bool WriteBrushImage(const std::string& path, const wxImage& image, c_SafeFileWriter& file, std::string& error);

// True when the file starts with the PNG signature: the only kind of file an
// image brush may overwrite.
bool IsPngFile(const std::string& path);
