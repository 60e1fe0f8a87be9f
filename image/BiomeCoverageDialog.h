#pragma once

#include "palette/BiomeCoverage.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>

// The modal "Biome Coverage" table of one map: a swatch and the name of
// each row, its red, green and blue, its pixel count and its share of the
// map. "Copy" puts the table on the clipboard as tab-separated text;
// "Close" or the close box ends it.
class c_BiomeCoverageDialog : public wxDialog
{
public:
    c_BiomeCoverageDialog(wxWindow* parent, const wxString& mapTitle, const c_BiomeCoverage& coverage);

    wxListCtrl* GetTable() const { return m_Table; }
    // What Copy puts on the clipboard: a header line, then one line a row.
    const wxString& GetTableText() const { return m_TableText; }

private:
    void FillTable(const c_BiomeCoverage& coverage);
    void OnCopy(wxCommandEvent& event);

    wxListCtrl* m_Table = nullptr;
    wxString m_TableText;
};
