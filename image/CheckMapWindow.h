#pragma once

#include "check/MapCheck.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <functional>
#include <optional>
#include <vector>

class cBiomeImageFrame;

// What the Check Map window's buttons and rows ask of the program.
struct c_CheckMapActions
{
    // The "Load Rules" button.
    std::function<void()> loadRules;
    // The "Check Again" button.
    std::function<void()> checkAgain;
    // A double-click on a problem's row, or on one of its positions.
    std::function<void(const wxPoint& pixel)> centre;
};

// "Check Map": the report of a map's check, one line a row, in a window
// that stays open beside the maps. Double-clicking a problem's row, or one
// of its positions, asks for the view to be centred there.
class c_CheckMapWindow : public wxFrame
{
public:
    c_CheckMapWindow(wxWindow* parent, c_CheckMapActions actions);

    // Beside the map's main window where the screen has room, else at the
    // map's right edge under its overview: never over the tool bar.
    void PlaceBeside(const cBiomeImageFrame& map);

    void ShowCheck(const c_MapCheck& check, const wxString& rulesText);
    // The map changed after the report shown: the report stays, under a
    // notice that says so.
    void ShowMapChanged();

    wxListBox* GetReport() const { return m_Report; }
    wxStaticText* GetRulesLabel() const { return m_Rules; }
    wxStaticText* GetChangedNotice() const { return m_Changed; }
    // The pixel a row leads to, if any.
    std::optional<wxPoint> PositionOfRow(int row) const;

private:
    void AddLine(const wxString& line, std::optional<wxPoint> position = std::nullopt);
    void OnDoubleClick(wxCommandEvent& event);

    wxListBox* m_Report = nullptr;
    wxStaticText* m_Rules = nullptr;
    wxStaticText* m_Changed = nullptr;
    std::vector<std::optional<wxPoint>> m_Positions;
    c_CheckMapActions m_Actions;
};

// The IDs of the "Load Rules" and "Check Again" buttons.
enum : int
{
    ID_CHECK_LOAD_RULES = 12310,
    ID_CHECK_AGAIN = 12311
};
