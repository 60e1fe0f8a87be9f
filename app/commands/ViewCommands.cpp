/*
 * Passes the zoom commands on to the active map's canvas and does nothing without one; an ID other
 * than zoom in or out shows the whole map.
 */
#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

void cZonePainterFrame::OnZoomCommand(wxCommandEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    switch (event.GetId())
    {
    case ID_ZOOM_IN:
        canvas->ZoomIn();
        break;
    case ID_ZOOM_OUT:
        canvas->ZoomOut();
        break;
    default:
        canvas->ShowWholeMap();
        break;
    }
}
