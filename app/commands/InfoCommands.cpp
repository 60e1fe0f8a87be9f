#include "app/ZonePainterFrame.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/HelpDialog.h"

// Each use makes a new box; the previous one would otherwise stay, hidden,
// until the program ends.
void cZonePainterFrame::OnAbout(wxCommandEvent& event)
{
    if (m_AboutDialog != nullptr)
        m_AboutDialog->Destroy();
    m_AboutDialog = new AboutDialog(this, "About", wxSize(591, 223));
    m_AboutDialog->ShowModal();
    event.Skip();
}

void cZonePainterFrame::OnHelp(wxCommandEvent& event)
{
    if (m_HelpDialog != nullptr)
        m_HelpDialog->Destroy();
    m_HelpDialog = new HelpDialog(this, "Help", wxSize(700, 600));
    m_HelpDialog->ShowModal();
    event.Skip();
}
