/*
 * Stacks a tree of folders above OK and Cancel, and passes paths straight to and from the tree, so
 * no second copy of the choice can fall out of step with it.
 */
#include "dialogs/FolderDialog.h"

#include <wx/sizer.h>

c_FolderDialog::c_FolderDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(480, 560), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_Folders = new wxGenericDirCtrl(this, wxID_ANY, wxGetCwd(), wxDefaultPosition, wxDefaultSize,
                                     wxDIRCTRL_DIR_ONLY);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the tree all extra height when the box is resized.
    layout->Add(m_Folders, 1, wxEXPAND | wxALL, 6);
    layout->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizer(layout);
}

wxString c_FolderDialog::GetPath() const
{
    return m_Folders->GetPath();
}

void c_FolderDialog::SetPath(const wxString& path)
{
    m_Folders->SetPath(path);
}
