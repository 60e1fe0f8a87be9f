#pragma once

#include "raster/Progress.h"

#include <wx/progdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <memory>

// Shows the busy cursor while a map operation runs and, for maps of 8K or
// more, a modal progress dialog with the operation's name.
class c_LongWork
{
public:
    c_LongWork(wxWindow* parent, const wxString& operation, long mapSide);

    // Hands the operation a callback that moves the progress dialog; it is
    // valid while this object lives.
    ProgressCallback Progress();

private:
    void Show(int percent);

    wxBusyCursor m_BusyCursor;
    std::unique_ptr<wxProgressDialog> m_Dialog;
    bool m_Updated = false;
    std::chrono::steady_clock::time_point m_LastUpdate;
};
