/*
 * Undoes and redoes a recolouring by handing the stored runs to ApplyRecolouring, with false to go
 * back and true to go forward.
 */
#include "document/RecolourUndoStep.h"

void c_RecolourUndoStep::Undo(wxImage& image)
{
    ApplyRecolouring(image, m_Recolouring, false);
}

void c_RecolourUndoStep::Redo(wxImage& image)
{
    ApplyRecolouring(image, m_Recolouring, true);
}

void c_RecolourUndoStep::AddArea(c_PixelArea& area, int, int) const
{
    // The runs already name pixels by map index, so the image size is not needed.
    for (const std::vector<c_RecolouredRun>& piece : m_Recolouring.pieces)
        for (const c_RecolouredRun& run : piece)
            area.push_back({run.firstPixel, run.length});
}
