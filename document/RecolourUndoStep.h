#pragma once

#include "document/UndoStep.h"
#include "raster/Recolouring.h"

// A recolouring of the map (Snap Off-Palette Pixels): the runs it changed
// with their colours before and after.
class c_RecolourUndoStep : public c_UndoStep
{
public:
    explicit c_RecolourUndoStep(c_Recolouring recolouring) : m_Recolouring(std::move(recolouring)) {}

    void Undo(wxImage& image) override;
    void Redo(wxImage& image) override;
    std::size_t Bytes() const override { return sizeof(*this) + m_Recolouring.Bytes(); }
    c_PixelRect Bounds() const override { return m_Recolouring.bounds; }
    void AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const override;

private:
    c_Recolouring m_Recolouring;
};
