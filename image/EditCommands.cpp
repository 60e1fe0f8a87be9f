/*
 * Passes Undo and Redo to the active map's canvas under a busy cursor, and enables the two
 * commands by asking that map's document whether there is a step to take; without an active map
 * they do nothing and are disabled.
 */
#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/utils.h>

void cZonePainterFrame::OnUndo(wxCommandEvent&)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
    {
        wxBusyCursor busy;
        imageFrame->GetCanvas()->Undo();
    }
}

void cZonePainterFrame::OnRedo(wxCommandEvent&)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
    {
        wxBusyCursor busy;
        imageFrame->GetCanvas()->Redo();
    }
}

void cZonePainterFrame::OnUpdateUndo(wxUpdateUIEvent& event)
{
    const cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    // The null test must stand first: && then skips the calls through the pointer.
    event.Enable(imageFrame != nullptr && imageFrame->GetCanvas()->GetDocument().CanUndo());
}

void cZonePainterFrame::OnUpdateRedo(wxUpdateUIEvent& event)
{
    const cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    event.Enable(imageFrame != nullptr && imageFrame->GetCanvas()->GetDocument().CanRedo());
}
