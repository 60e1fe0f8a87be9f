/*
 * Fills three controls from the options given and builds new options from them on request.
 * GetOptions returns what the controls hold even after Cancel, so the caller has to look at the
 * result of ShowModal before using them.
 */
#include "dialogs/SmoothBordersDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

c_SmoothBordersDialog::c_SmoothBordersDialog(wxWindow* parent, const c_SmoothingOptions& options)
    : wxDialog(parent, wxID_ANY, "Smooth Borders")
{
    // The spin control holds its value between the two limits, so GetOptions needs no range check.
    m_Radius = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                              kSmallestSmoothingRadius, kLargestSmoothingRadius, options.radius);
    m_Passes = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                              kFewestSmoothingPasses, kMostSmoothingPasses, options.passes);
    m_Unpainted = new wxCheckBox(this, wxID_ANY, "Smooth Unpainted too");
    m_Unpainted->SetValue(options.smoothUnpainted);

    auto* fields = new wxFlexGridSizer(2, wxSize(12, 8));
    fields->Add(new wxStaticText(this, wxID_ANY, "Radius (pixels)"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_Radius);
    fields->Add(new wxStaticText(this, wxID_ANY, "Passes"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_Passes);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(new wxStaticText(this, wxID_ANY,
                                 "Each pixel takes the colour that holds more than half\n"
                                 "of the square of that radius around it."),
                0, wxALL, 10);
    layout->Add(fields, 0, wxLEFT | wxRIGHT, 10);
    layout->Add(m_Unpainted, 0, wxALL, 10);
    layout->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    // Comes after all rows are added, because the size of the box is worked out from them.
    SetSizerAndFit(layout);
    m_Radius->SetFocus();
}

c_SmoothingOptions c_SmoothBordersDialog::GetOptions() const
{
    return {m_Radius->GetValue(), m_Passes->GetValue(), m_Unpainted->GetValue()};
}
