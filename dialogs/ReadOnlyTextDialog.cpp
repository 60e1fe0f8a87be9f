/*
 * Builds a box around one text control that receives its whole text at construction, so nothing
 * has to be filled in later.
 */
#include "dialogs/ReadOnlyTextDialog.h"

c_ReadOnlyTextDialog::c_ReadOnlyTextDialog(wxWindow* parent, const wxString& title, const wxSize& size,
                                           const wxSize& textSize, const wxString& text)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_Sizer = new wxBoxSizer(wxVERTICAL);
    m_TextCtrl = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, textSize,
                                wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "About");
    // Proportion 0 without wxEXPAND leaves the control at the size asked for.
    m_Sizer->Add(m_TextCtrl, 0, wxALL, 5);
    SetSizer(m_Sizer);
    Layout();
    Centre(wxBOTH);
}
