#pragma once

#include "image/MapSizeDialog.h"

#include <wx/testing.h>

// Selects a size button the way a click does.
inline void ChooseMapSize(c_MapSizeDialog* dialog, int id)
{
    auto* radio = wxDynamicCast(dialog->FindWindow(id), wxRadioButton);
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->ProcessWindowEvent(click);
}

// Answers the map size dialog: picks the radio button for units (4 to 16)
// the way a click does, then OK; 0 answers CANCEL.
template <>
class wxExpectModal<c_MapSizeDialog> : public wxExpectModalBase<c_MapSizeDialog>
{
public:
    explicit wxExpectModal(int units) : m_Units(units) {}

protected:
    int OnInvoked(c_MapSizeDialog* dialog) const override
    {
        if (m_Units == 0)
            return 0;
        ChooseMapSize(dialog, ID_MAP_SIZE_4K + (m_Units - 4) / 2);
        return dialog->GetSelectedSize();
    }

private:
    int m_Units;
};
