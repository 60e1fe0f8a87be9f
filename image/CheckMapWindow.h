#pragma once

#include "check/MapCheck.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <functional>
#include <optional>
#include <vector>

// "Check Map": the report of a map's check, one line a row, in a window
// that stays open beside the maps. Double-clicking a problem's row, or one
// of its positions, asks for the view to be centred there.
class c_CheckMapWindow : public wxFrame
{
public:
    using CentreRequest = std::function<void(const wxPoint& pixel)>;

    // loadRules is called by the "Load Rules" button.
    c_CheckMapWindow(wxWindow* parent, std::function<void()> loadRules, CentreRequest centre);

    void ShowCheck(const c_MapCheck& check, const wxString& rulesText);

    wxListBox* GetReport() const { return m_Report; }
    wxStaticText* GetRulesLabel() const { return m_Rules; }
    // The pixel a row leads to, if any.
    std::optional<wxPoint> PositionOfRow(int row) const;

private:
    void AddLine(const wxString& line, std::optional<wxPoint> position = std::nullopt);
    void OnDoubleClick(wxCommandEvent& event);

    wxListBox* m_Report = nullptr;
    wxStaticText* m_Rules = nullptr;
    std::vector<std::optional<wxPoint>> m_Positions;
    CentreRequest m_Centre;
};

// The ID of the "Load Rules" button.
enum : int
{
    ID_CHECK_LOAD_RULES = 12310
};
