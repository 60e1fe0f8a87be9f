#include "document/FillUndoStep.h"

#include "raster/MaskedPaint.h"

#include <cstring>

c_FillUndoStep::c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* rgb, const c_PixelRect& bounds)
    : m_Filled(std::move(filled)), m_Bounds(bounds)
{
    std::memcpy(m_Colour, rgb, sizeof m_Colour);
}

void c_FillUndoStep::Undo(wxImage& image)
{
    const unsigned char black[3] = {0, 0, 0};
    PaintMaskedPixels(image, *m_Filled, black);
}

void c_FillUndoStep::Redo(wxImage& image)
{
    PaintMaskedPixels(image, *m_Filled, m_Colour);
}
