#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <optional>

// What a file command asks the user for.
struct c_FileQuestion
{
    const char* message; // the dialog's title
    const char* wildcard;
    long style;
    const char* name; // the dialog's window name
    // The kind of file asked for: each kind's question starts in the folder
    // last used for it.
    const char* folderKind;
};

// Asks with a file dialog that starts in the folder given (the toolkit's
// choice when empty) with no file name, at the default position and size.
// Nothing when the user cancels.
std::optional<wxString> AskForFile(wxWindow* parent, const c_FileQuestion& question, const wxString& folder);

// Asks whether to replace the existing file at path; true for Replace.
bool MayReplaceFile(wxWindow* parent, const wxString& path);
