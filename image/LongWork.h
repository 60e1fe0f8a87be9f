#pragma once

#include "base/Progress.h"
#include "base/ProgressPacing.h"

#include <wx/progdlg.h>
#include <wx/utils.h>

#include <memory>

// Shows the busy cursor while a map operation runs and, for maps of 8K or
// more whose operation is still running 0.3 s after it began, a modal
// progress dialog with the operation's name.
class c_LongWork
{
public:
    c_LongWork(wxWindow* parent, const wxString& operation, long mapSide);

    // Hands the operation a callback that moves the progress dialog,
    // creating it when it is due; it is valid while this object lives.
    ProgressCallback Progress();

private:
    void Show(int percent);

    wxBusyCursor m_BusyCursor;
    wxWindow* m_Parent;
    wxString m_Operation;
    bool m_MayShowProgress;
    c_ProgressPacing m_Pacing;
    std::unique_ptr<wxProgressDialog> m_Dialog;
};
