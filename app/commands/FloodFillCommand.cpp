#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"

void cZonePainterFrame::OnFloodFill(wxCommandEvent&)
{
    Log("Selected Tools->Flood Fill\n");
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    if (!canvas->GetImage().IsOk())
        return;
    c_LongWork work(this, "Flood Fill", canvas->GetImage().GetWidth());
    // The canvas shows the filled map at once rather than at the next
    // unrelated repaint.
    canvas->FloodFill(work.Progress());
}
