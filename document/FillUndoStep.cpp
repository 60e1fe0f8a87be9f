#include "document/FillUndoStep.h"

#include "raster/MaskedPaint.h"

#include <cstring>

c_FillUndoStep::c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* before,
                               const unsigned char* after, const c_PixelRect& bounds)
    : m_Filled(std::move(filled)), m_Bounds(bounds)
{
    std::memcpy(m_Before, before, sizeof m_Before);
    std::memcpy(m_After, after, sizeof m_After);
}

void c_FillUndoStep::Undo(wxImage& image)
{
    PaintMaskedPixels(image, *m_Filled, m_Before);
}

void c_FillUndoStep::Redo(wxImage& image)
{
    PaintMaskedPixels(image, *m_Filled, m_After);
}
