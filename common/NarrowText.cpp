#include "common/NarrowText.h"

wxString DecodeNarrowText(const std::string& bytes)
{
    const char* text = bytes.c_str();
    if (*text == '\0')
        return wxString();
    // A failed conversion yields an empty string.
    wxString decoded(text, wxConvLibc);
    if (decoded.empty())
        decoded = wxString(text, wxConvUTF8);
    if (decoded.empty())
        decoded = wxString(text, wxConvISO8859_1);
    return decoded;
}

std::string EncodeNarrowText(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxCharBuffer local = text.mb_str(wxConvLibc);
    if (local.length() != 0)
        return std::string(local.data(), local.length());
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string LocaleFileName(const wxString& path)
{
    const wxCharBuffer local = path.mb_str(wxConvLibc);
    return std::string(local.data(), local.length());
}
