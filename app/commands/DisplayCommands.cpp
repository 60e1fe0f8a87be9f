// The View menu's display items: how maps show, never a change of a map.
#include "app/ZonePainterFrame.h"

#include <wx/menu.h>

// After the View menu's own items; the keys show in the menu.
void cZonePainterFrame::AddDisplayMenuItems()
{
    wxMenu* view = m_MenuBar->GetMenu(m_MenuBar->FindMenu("View"));
    view->AppendSeparator();
    view->Append(ID_REFERENCE_IMAGE, "Reference Image...");
    view->AppendCheckItem(ID_SHOW_REFERENCE, "Show Reference\tCtrl+Shift+H");
    Bind(wxEVT_MENU, &cZonePainterFrame::OnReferenceImage, this, ID_REFERENCE_IMAGE);
    Bind(wxEVT_UPDATE_UI, &cZonePainterFrame::OnUpdateMapCommand, this, ID_REFERENCE_IMAGE);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnShowReference, this, ID_SHOW_REFERENCE);
    Bind(wxEVT_UPDATE_UI, &cZonePainterFrame::OnUpdateShowReference, this, ID_SHOW_REFERENCE);
}
