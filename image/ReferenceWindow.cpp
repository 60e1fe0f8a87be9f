/*
 * Keeps a placement in a set of controls and reports it through a callback when the user edits
 * one. Placement reads the controls into one value and ShowPlacement writes one back, so the
 * controls themselves are the store; only the shown flag is kept apart, in m_Shown. Fit to Map
 * replaces position and size and reports the same way, while Remove goes through its own callback.
 * BuildControls must run before Placement or ShowPlacement, as they use the control pointers
 * unchecked.
 */
#include "image/ReferenceWindow.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
// Far enough to move a picture off any map, and to stretch one over the
// largest map many times.
constexpr int kFarthest = 1 << 20;
}

c_ReferenceWindow::c_ReferenceWindow(wxWindow* parent, const wxString& title, wxSize mapSize,
                                     PlacementChanged changed, std::function<void()> remove)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxRESIZE_BORDER, "reference"),
      m_MapSize(mapSize), m_Changed(std::move(changed)), m_Remove(std::move(remove))
{
    BuildControls();
    // Closing keeps the reference: only Remove forgets it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed has to go through: Skip hands it to the default handler,
        // which destroys the window. Otherwise the event stops here and the frame is only hidden,
        // with the values in its controls intact.
        if (!event.CanVeto())
        {
            event.Skip();
            return;
        }
        Hide();
    });
    ShowPlacement(c_ReferencePlacement::Fitting(mapSize.x, mapSize.y));
}

void c_ReferenceWindow::BuildControls()
{
    auto* panel = new wxPanel(this);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(panel, wxID_ANY, "Opacity %"), 0, wxALIGN_CENTER_VERTICAL);
    // Created before the number fields because AddNumber takes its parent panel from m_Opacity,
    // which is null until here.
    m_Opacity = new wxSlider(panel, ID_REFERENCE_OPACITY, 50, 0, 100, wxDefaultPosition, wxSize(200, -1),
                             wxSL_HORIZONTAL | wxSL_LABELS, wxDefaultValidator, "opacity");
    grid->Add(m_Opacity, 1, wxEXPAND);
    m_X = AddNumber(grid, "X", ID_REFERENCE_X, -kFarthest, kFarthest);
    m_Y = AddNumber(grid, "Y", ID_REFERENCE_Y, -kFarthest, kFarthest);
    m_Width = AddNumber(grid, "Width", ID_REFERENCE_WIDTH, 1, kFarthest);
    m_Height = AddNumber(grid, "Height", ID_REFERENCE_HEIGHT, 1, kFarthest);
    // wxRB_GROUP pairs the two, so Placement needs to read only m_Above.
    m_Above = new wxRadioButton(panel, ID_REFERENCE_ABOVE, "Above the map", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_Below = new wxRadioButton(panel, ID_REFERENCE_BELOW, "Below the map");
    grid->Add(m_Above);
    grid->Add(m_Below);
    grid->Add(new wxButton(panel, ID_REFERENCE_FIT, "Fit to Map"));
    grid->Add(new wxButton(panel, ID_REFERENCE_REMOVE, "Remove"));
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(grid, 1, wxEXPAND | wxALL, 8);
    panel->SetSizer(layout);
    layout->SetSizeHints(this);

    Bind(wxEVT_SLIDER, &c_ReferenceWindow::OnChange, this, ID_REFERENCE_OPACITY);
    // The id ranges include both ends: X to Height is 12621 to 12624, the four number fields.
    // Their ids must stay consecutive, as must those of the two radio buttons.
    Bind(wxEVT_SPINCTRL, &c_ReferenceWindow::OnChange, this, ID_REFERENCE_X, ID_REFERENCE_HEIGHT);
    Bind(wxEVT_TEXT, &c_ReferenceWindow::OnChange, this, ID_REFERENCE_X, ID_REFERENCE_HEIGHT);
    Bind(wxEVT_RADIOBUTTON, &c_ReferenceWindow::OnChange, this, ID_REFERENCE_ABOVE, ID_REFERENCE_BELOW);
    Bind(wxEVT_BUTTON, &c_ReferenceWindow::OnFitToMap, this, ID_REFERENCE_FIT);
    // m_Remove and m_Changed must both be set: calling an empty std::function throws.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Remove(); }, ID_REFERENCE_REMOVE);
}

wxSpinCtrl* c_ReferenceWindow::AddNumber(wxSizer* grid, const wxString& label, int id, int least, int most)
{
    wxWindow* panel = m_Opacity->GetParent();
    grid->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* number = new wxSpinCtrl(panel, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, least,
                                  most, 0, label);
    grid->Add(number, 1, wxEXPAND);
    return number;
}

void c_ReferenceWindow::ShowPlacement(const c_ReferencePlacement& placement)
{
    // No control holds this flag; Placement puts it back unchanged, so an edit while it is false,
    // say of the opacity from 50 to 70, leaves it false.
    m_Shown = placement.shown;
    m_Opacity->SetValue(placement.opacity);
    m_X->SetValue(placement.x);
    m_Y->SetValue(placement.y);
    m_Width->SetValue(placement.width);
    m_Height->SetValue(placement.height);
    (placement.above ? m_Above : m_Below)->SetValue(true);
}

c_ReferencePlacement c_ReferenceWindow::Placement() const
{
    c_ReferencePlacement placement;
    placement.opacity = m_Opacity->GetValue();
    placement.x = m_X->GetValue();
    placement.y = m_Y->GetValue();
    placement.width = m_Width->GetValue();
    placement.height = m_Height->GetValue();
    placement.above = m_Above->GetValue();
    placement.shown = m_Shown;
    return placement;
}

void c_ReferenceWindow::OnChange(wxCommandEvent&)
{
    m_Changed(Placement());
}

// Keeps the opacity and the side of the map it lies on.
void c_ReferenceWindow::OnFitToMap(wxCommandEvent&)
{
    c_ReferencePlacement placement = Placement();
    const c_ReferencePlacement fitting = c_ReferencePlacement::Fitting(m_MapSize.x, m_MapSize.y);
    placement.x = fitting.x;
    placement.y = fitting.y;
    placement.width = fitting.width;
    placement.height = fitting.height;
    // The controls come first, so that Placement already gives the new values when m_Changed runs.
    ShowPlacement(placement);
    m_Changed(placement);
}
