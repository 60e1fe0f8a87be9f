#pragma once

#include <wx/string.h>

#include <string>

// Numbers in log lines: decimal, no leading zeros or blanks.
inline wxString Decimal(unsigned long long value)
{
    return wxString::Format("%llu", value);
}

// A path chosen in a dialog, as the file functions take it.
inline std::string NativePath(const wxString& path)
{
    return std::string(path.fn_str());
}
