/*
 * Fills the black pixels of the active map's image with the canvas's paint colour, writing into
 * the image itself, and then repaints the canvas.
 */
#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"
#include "raster/FillBlackPixels.h"

void cZonePainterFrame::OnFloodFill(wxCommandEvent&)
{
    Log("Selected Tools->Flood Fill\n");
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    wxImage& image = canvas->GetImage();
    if (!image.IsOk())
        return;
    const wxColour colour = canvas->GetPaintColour();
    {
        // The block ends the busy cursor and any progress dialog before the repaint. Below a width
        // of 8192 Progress returns an empty callback.
        c_LongWork work(this, "Flood Fill", image.GetWidth());
        FillBlackPixels(image, colour.Red(), colour.Green(), colour.Blue(), work.Progress());
    }
    // Show the filled map at once rather than at the next unrelated repaint.
    canvas->Refresh();
}
