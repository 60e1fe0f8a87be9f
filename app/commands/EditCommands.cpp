/*
 * Sends Undo and Redo to the active map's canvas, and enables each item only while that map's
 * document has a step in its direction.
 */
#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/utils.h>

// Undo and Redo differ only in their direction.
void cZonePainterFrame::OnUndoRedo(wxCommandEvent& event)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
    {
        // The busy cursor lasts until the end of this block, and so covers the whole step.
        wxBusyCursor busy;
        c_Canvas* canvas = imageFrame->GetCanvas();
        if (event.GetId() == ID_UNDO)
            canvas->Undo();
        else
            canvas->Redo();
    }
}

void cZonePainterFrame::OnUpdateUndoRedo(wxUpdateUIEvent& event)
{
    const cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
    {
        event.Enable(false);
        return;
    }
    const c_MapDocument& document = imageFrame->GetCanvas()->GetDocument();
    event.Enable(event.GetId() == ID_UNDO ? document.CanUndo() : document.CanRedo());
}
