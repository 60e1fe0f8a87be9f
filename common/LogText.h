#pragma once

#include <wx/string.h>

#include <string>

// Numbers in log lines: decimal, no leading zeros or blanks.
inline wxString Decimal(unsigned long long value)
{
    return wxString::Format("%llu", value);
}
