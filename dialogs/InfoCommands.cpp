/*
 * Builds a new box for each command and waits in ShowModal until it is closed; Skip then lets
 * other handlers see the event.
 */
#include "app/ZonePainterFrame.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/HelpDialog.h"

void cZonePainterFrame::OnAbout(wxCommandEvent& event)
{
    m_AboutDialog = new AboutDialog(this, "About", wxSize(591, 223));
    m_AboutDialog->ShowModal();
    event.Skip();
}

void cZonePainterFrame::OnHelp(wxCommandEvent& event)
{
    m_HelpDialog = new HelpDialog(this, "Help", wxSize(700, 600));
    m_HelpDialog->ShowModal();
    event.Skip();
}
