/*
 * Wraps the toolkit's modal file dialog and its yes-or-no message box, so that a file command gets
 * back just a path or a decision.
 */
#include "app/FileQuestion.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

std::optional<wxString> AskForFile(wxWindow* parent, const c_FileQuestion& question, const wxString& folder)
{
    wxFileDialog dialog(parent, question.message, folder, wxEmptyString, question.wildcard, question.style,
                        wxDefaultPosition, wxDefaultSize, question.name);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

// Cancel is the default: Return alone never replaces a file.
bool MayReplaceFile(wxWindow* parent, const wxString& path)
{
    wxMessageDialog question(parent, "The file " + path + " already exists.\nReplace it?", "Zone Painter",
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Only the button texts change: Replace still ends the dialog with wxID_YES, which is tested
    // below.
    question.SetYesNoLabels("Replace", "Cancel");
    return question.ShowModal() == wxID_YES;
}
