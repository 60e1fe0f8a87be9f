#pragma once

#include "raster/ReferenceLayer.h"

#include <wx/frame.h>

#include <functional>

class wxRadioButton;
class wxSlider;
class wxSpinCtrl;

// The small window that sets how a map's reference picture shows: its
// opacity, where it lies on the map and how large (in map pixels), "Fit to
// Map", above or below the map, and "Remove". Each change is handed on at
// once; closing the window only hides it.
class c_ReferenceWindow : public wxFrame
{
public:
    using PlacementChanged = std::function<void(const c_ReferencePlacement&)>;

    c_ReferenceWindow(wxWindow* parent, const wxString& title, wxSize mapSize, PlacementChanged changed,
                      std::function<void()> remove);

    // Shows the placement in the controls, without handing it on.
    void ShowPlacement(const c_ReferencePlacement& placement);
    c_ReferencePlacement Placement() const;

private:
    void BuildControls();
    wxSpinCtrl* AddNumber(wxSizer* grid, const wxString& label, int id, int least, int most);
    void OnChange(wxCommandEvent& event);
    void OnFitToMap(wxCommandEvent& event);

    wxSize m_MapSize;
    PlacementChanged m_Changed;
    std::function<void()> m_Remove;
    // What the controls do not show.
    bool m_Shown = true;
    wxSlider* m_Opacity = nullptr;
    wxSpinCtrl* m_X = nullptr;
    wxSpinCtrl* m_Y = nullptr;
    wxSpinCtrl* m_Width = nullptr;
    wxSpinCtrl* m_Height = nullptr;
    wxRadioButton* m_Above = nullptr;
    wxRadioButton* m_Below = nullptr;
};

enum : int
{
    ID_REFERENCE_OPACITY = 12620,
    ID_REFERENCE_X = 12621,
    ID_REFERENCE_Y = 12622,
    ID_REFERENCE_WIDTH = 12623,
    ID_REFERENCE_HEIGHT = 12624,
    ID_REFERENCE_FIT = 12625,
    ID_REFERENCE_ABOVE = 12626,
    ID_REFERENCE_BELOW = 12627,
    ID_REFERENCE_REMOVE = 12628
};
