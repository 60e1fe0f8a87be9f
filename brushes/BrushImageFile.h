#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <string>

// Reads a brush picture as PNG, whatever the file is called, and turns it
// into the brush's black and white form: exactly white pixels stay white,
// every other pixel becomes black, and alpha and mask are dropped.
bool LoadBrushImage(const wxString& path, wxImage& image);

// Writes the picture in the format its extension names, through a temporary
// file so that a failure leaves any previous file intact. error says why it
// failed.
bool SaveBrushImage(const std::string& path, const wxImage& image, std::string& error);

// True when the file starts with the PNG signature: the only kind of file an
// image brush may overwrite.
bool IsPngFile(const std::string& path);
