#pragma once

#include <wx/string.h>

#include <string>

// The brush files hold text in the current locale's narrow encoding.
wxString FromNarrow(const std::string& text);
std::string ToNarrow(const wxString& text);
