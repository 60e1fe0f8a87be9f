#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/msgdlg.h>

// A save in progress ends first: the question is about what it leaves
// unsaved, and a map closes only once its file is whole.
bool cZonePainterFrame::MayCloseMap(cBiomeImageFrame* imageFrame)
{
    WaitForSave(imageFrame);
    if (!imageFrame->IsModified())
        return true;
    // The user sees which map the question is about.
    imageFrame->Activate();
    wxMessageDialog question(this, "Save changes to " + imageFrame->GetDocumentTitle() + "?", "Zone Painter",
                             wxYES_NO | wxCANCEL | wxICON_QUESTION);
    question.SetYesNoCancelLabels("Save", "Discard", "Cancel");
    switch (question.ShowModal())
    {
    case wxID_YES:
        return SaveMapToItsFile(imageFrame) && WaitForSave(imageFrame);
    case wxID_NO:
        return true;
    default:
        return false;
    }
}

// GTK gives the keyboard of a window destroyed or hidden to no other, and
// the frame's own keys (Ctrl+N, Ctrl+O) are only heard through a window
// that has it: without this they would do nothing until something is
// clicked. The frame cannot hold the keyboard itself, so its first control
// that can takes it, as when the frame first shows.
void cZonePainterFrame::KeepKeyboard()
{
    if (IsBeingDeleted() || wxWindow::FindFocus() != nullptr)
        return;
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->GetCanvas()->SetFocus();
    else
        NavigateIn();
}

void cZonePainterFrame::OnCloseMap(wxCommandEvent&)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->Close(false);
}

// Every changed map is asked about before anything closes, so a Cancel, or
// a save that does not happen, keeps every map open.
void cZonePainterFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        for (wxWindow* child : GetClientWindow()->GetChildren())
            if (auto* imageFrame = dynamic_cast<cBiomeImageFrame*>(child); imageFrame != nullptr && !MayCloseMap(imageFrame))
            {
                event.Veto();
                return;
            }
    event.Skip();
}
