/*
 * Answers the map size dialog from inside its real modal loop. Enter runs before the dialog is
 * shown, queues Answer on it and lets ShowModal go on; Answer then picks a size and presses a
 * button with synthetic events.
 */
#include "MapSizeAnswer.h"

#include "image/MapSizeDialog.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>

namespace
{
void Click(wxWindow* control, wxEventType type)
{
    wxCommandEvent click(type, control->GetId());
    click.SetEventObject(control);
    click.SetInt(1);
    control->ProcessWindowEvent(click);
}

void Answer(c_MapSizeDialog* dialog, int units)
{
    // The size ids run in steps of 2 units: 4 gives the 4K id itself, 16 the id six further on.
    if (units != 0)
        ChooseMapSize(dialog, ID_MAP_SIZE_4K + (units - 4) / 2);
    Click(dialog->FindWindow(units != 0 ? ID_MAP_SIZE_OK : ID_MAP_SIZE_CANCEL), wxEVT_BUTTON);
    // A button that leaves the dialog up would otherwise wait for a click
    // that never comes.
    if (dialog->IsModal())
    {
        ADD_FAILURE() << "the map size dialog stayed open after " << (units != 0 ? "OK" : "CANCEL");
        dialog->EndModal(0);
    }
}
}

void ChooseMapSize(c_MapSizeDialog* dialog, int id)
{
    auto* radio = wxDynamicCast(dialog->FindWindow(id), wxRadioButton);
    radio->SetValue(true);
    Click(radio, wxEVT_RADIOBUTTON);
}

MapSizeAnswer::MapSizeAnswer(int units) : m_Units(units)
{
    Register();
}

MapSizeAnswer::~MapSizeAnswer()
{
    Unregister();
    EXPECT_TRUE(m_Shown) << "no map size dialog was shown";
}

int MapSizeAnswer::Enter(wxDialog* dialog)
{
    auto* sizeDialog = dynamic_cast<c_MapSizeDialog*>(dialog);
    if (sizeDialog == nullptr)
    {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    m_Shown = true;
    // Copied so that the queued call does not need this hook.
    const int units = m_Units;
    sizeDialog->CallAfter([sizeDialog, units] { Answer(sizeDialog, units); });
    // wxID_NONE lets the dialog be shown; another value would become ShowModal's result.
    return wxID_NONE;
}
