#pragma once

#include "raster/SmoothBorders.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>

// Asks how to smooth the borders of a map: the radius of the neighbourhood
// each pixel looks at, the number of passes, and whether unpainted pixels
// change too.
class c_SmoothBordersDialog : public wxDialog
{
public:
    // Starts with the options given (those chosen last).
    c_SmoothBordersDialog(wxWindow* parent, const c_SmoothingOptions& options);

    c_SmoothingOptions GetOptions() const;

    wxSpinCtrl* GetRadiusControl() const { return m_Radius; }
    wxSpinCtrl* GetPassesControl() const { return m_Passes; }
    wxCheckBox* GetUnpaintedControl() const { return m_Unpainted; }

private:
    wxSpinCtrl* m_Radius = nullptr;
    wxSpinCtrl* m_Passes = nullptr;
    wxCheckBox* m_Unpainted = nullptr;
};
