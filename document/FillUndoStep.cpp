/*
 * Undoes or redoes a fill by painting one of two colours through the same mask. No old pixels are
 * stored, since the masked ones all had one colour before and share one after. The journal gets
 * either the runs of the mask or a function that yields them with their colour.
 */
#include "document/FillUndoStep.h"

#include "raster/MaskedPaint.h"
#include "raster/PackedColour.h"

#include <cstring>

c_FillUndoStep::c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* before,
                               const unsigned char* after, const c_PixelRect& bounds)
    : m_Filled(std::move(filled)), m_Bounds(bounds)
{
    // The bytes are copied because the step outlives the caller's arrays.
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

void c_FillUndoStep::AddArea(c_PixelArea& area, int, int) const
{
    m_Filled->ForEachRun([&area](std::size_t first, std::size_t length) {
        area.push_back({std::uint32_t(first), std::uint32_t(length)});
    });
}

c_UndoStep::ColoursLeft c_FillUndoStep::ColoursLeftBy(bool undone) const
{
    const std::uint32_t colour = PackedColour(undone ? m_Before : m_After) | (std::uint32_t(wxIMAGE_ALPHA_OPAQUE) << 24);
    // The function holds its own share of the mask, so it can run after the step is gone.
    return [filled = m_Filled, colour] {
        c_ColourRuns runs;
        filled->ForEachRun([&](std::size_t first, std::size_t length) {
            runs.push_back({std::uint32_t(first), std::uint32_t(length), colour});
        });
        return runs;
    };
}
