#include "app/FileQuestion.h"

#include <wx/filedlg.h>

std::optional<wxString> AskForFile(wxWindow* parent, const c_FileQuestion& question, const wxString& folder)
{
    wxFileDialog dialog(parent, question.message, folder, wxEmptyString, question.wildcard, question.style,
                        wxDefaultPosition, wxDefaultSize, question.name);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}
