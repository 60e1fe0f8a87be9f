#pragma once

#include "check/MapComparison.h"
#include "palette/Palette.h"

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class cBiomeImageFrame;
class c_MapEditedEvent;

// "Compare With...": a map compared with an older version of its file. The
// map shows the comparison at every zoom level (unchanged pixels dimmed,
// changed ones as they are) while this window, beside the maps, holds the
// report; "Compare Again" compares anew after edits, and double-clicking
// an area centres the map on it. The map stays editable: what is edited
// shows as changed until compared again. Closing the window ends the
// comparison; closing the map closes the window. Nothing is ever written.
class c_CompareWindow : public wxFrame
{
public:
    using PaletteSource = std::function<const c_Palette&()>;

    c_CompareWindow(wxWindow* parent, cBiomeImageFrame* map, const wxString& olderPath, PaletteSource palette);
    ~c_CompareWindow() override;

    // Compares the older file with the map as it is now and shows the
    // result. False with the reason when the file cannot be read or is of
    // another size; the map then shows no comparison.
    bool Compare(std::string& error);
    // Centres the map on the next (step 1) or previous (step -1) changed
    // area of the report, round and round, and selects its row.
    void StepThroughAreas(int step);
    bool HasAreas() const { return !m_AreaRows.empty(); }

    cBiomeImageFrame* GetMap() const { return m_Map; }
    const c_MapComparison& GetComparison() const { return m_Comparison; }
    wxListBox* GetReport() const { return m_Report; }
    // Says that the map was edited after the comparison; shown only then.
    wxStaticText* GetEditedNote() const { return m_EditedNote; }

    // What Compare Again reports when it fails.
    void SetFailureLog(std::function<void(const wxString&)> log) { m_Log = std::move(log); }

private:
    void PlaceBesideParent();
    void ShowReport();
    void CentreOnRow(int row);
    void OnCompareAgain(wxCommandEvent& event);
    void OnDoubleClick(wxCommandEvent& event);
    void OnMapEdited(c_MapEditedEvent& event);
    void OnMapGone(wxWindowDestroyEvent& event);

    cBiomeImageFrame* m_Map;
    wxString m_OlderPath;
    PaletteSource m_Palette;
    c_MapComparison m_Comparison;
    wxStaticText* m_EditedNote = nullptr;
    wxListBox* m_Report = nullptr;
    // The pixel each row of the report leads to, if any; the rows of the
    // areas in their order, and the area shown last (-1: none yet).
    std::vector<std::optional<wxPoint>> m_RowPixels;
    std::vector<int> m_AreaRows;
    int m_CurrentArea = -1;
    std::function<void(const wxString&)> m_Log;
};

enum : int
{
    ID_COMPARE_WITH = 12700,
    ID_COMPARE_AGAIN = 12701,
    ID_NEXT_CHANGE = 12702,
    ID_PREVIOUS_CHANGE = 12703
};
