/*
 * Converts both ways through wxConvLibc, the C library's locale encoding.
 */
#include "brushes/NarrowText.h"

wxString FromNarrow(const std::string& text)
{
    return wxString(text.c_str(), wxConvLibc);
}

std::string ToNarrow(const wxString& text)
{
    return text.ToStdString(wxConvLibc);
}
