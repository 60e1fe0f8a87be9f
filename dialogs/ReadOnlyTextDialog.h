#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

// A modal box that shows one read-only text and nothing else; it is closed
// with the close box of its title bar.
class c_ReadOnlyTextDialog : public wxDialog
{
public:
    wxTextCtrl* GetTextCtrl() const { return m_TextCtrl; }

protected:
    c_ReadOnlyTextDialog(wxWindow* parent, const wxString& title, const wxSize& size,
                         const wxSize& textSize, const wxString& text);

private:
    wxTextCtrl* m_TextCtrl = nullptr;
    wxBoxSizer* m_Sizer = nullptr;
};
