#include "document/RecolourUndoStep.h"

void c_RecolourUndoStep::Undo(wxImage& image)
{
    ApplyRecolouring(image, m_Recolouring, false);
}

void c_RecolourUndoStep::Redo(wxImage& image)
{
    ApplyRecolouring(image, m_Recolouring, true);
}
