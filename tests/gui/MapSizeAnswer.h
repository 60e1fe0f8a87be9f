#pragma once

#include <wx/modalhook.h>

class c_MapSizeDialog;

// Selects a size radio button the way a click does.
void ChooseMapSize(c_MapSizeDialog* dialog, int id);

// Answers the map size dialogs shown while it lives, in their real modal
// loop: once a dialog is up, clicks the radio button for units (4 to 16)
// and then OK, or CANCEL when units is 0. So ShowModal returns whatever the
// dialog's own buttons make it return. Any other dialog is a failure.
class MapSizeAnswer : public wxModalDialogHook
{
public:
    explicit MapSizeAnswer(int units);
    ~MapSizeAnswer() override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    int m_Units;
    bool m_Shown = false;
};
