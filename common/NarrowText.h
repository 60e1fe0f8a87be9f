#pragma once

#include <wx/string.h>

#include <string>

// Conversions between wxString and the narrow text of the program's own text
// files and logs, which is in the current locale's encoding.

// Decodes one line of text. Only the bytes before a NUL count. Bytes the
// locale cannot decode are tried as UTF-8 (what EncodeNarrowText writes for
// such text) and then as Latin-1, so text that has bytes never comes back
// empty.
wxString DecodeNarrowText(const std::string& bytes);

// Encodes in the locale's encoding, or in UTF-8 when the locale cannot
// represent the text.
std::string EncodeNarrowText(const wxString& text);

// File names named inside the program's files (a brush's data file, the
// brushes of a paint bar) must name the very same file when written back.
// Bytes the locale cannot decode are kept as code points of the last private
// use plane, which EncodeFileName turns back into those bytes.
wxString DecodeFileName(const std::string& bytes);
std::string EncodeFileName(const wxString& name);

// A path chosen in a dialog or given by the program, as the file functions
// take it: in the encoding wxWidgets uses for file names (the locale's, or
// UTF-8 under GTK where the locale is plain C), so that a chosen file is the
// file opened. Empty when the path cannot be represented (an empty name never
// opens).
std::string NativePath(const wxString& path);
