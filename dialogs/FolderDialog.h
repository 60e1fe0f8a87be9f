#pragma once

#include <wx/dialog.h>
#include <wx/dirctrl.h>

// A modal folder choice drawn by wxWidgets itself: GTK's native chooser
// hands over its folder only through its own signals, which neither a test
// nor a caller that sets the folder beforehand can drive.
class c_FolderDialog : public wxDialog
{
public:
    c_FolderDialog(wxWindow* parent, const wxString& title);

    wxString GetPath() const;
    void SetPath(const wxString& path);

private:
    wxGenericDirCtrl* m_Folders = nullptr;
};
