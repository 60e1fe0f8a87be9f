#pragma once

#include "document/UndoStep.h"
#include "raster/PixelMask.h"

#include <memory>

// A Flood Fill: which pixels it filled, a bit each, and its colour. Those
// pixels were black before it and are its colour after it.
class c_FillUndoStep : public c_UndoStep
{
public:
    c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* rgb, const c_PixelRect& bounds);

    void Undo(wxImage& image) override;
    void Redo(wxImage& image) override;
    std::size_t Bytes() const override { return sizeof(*this) + m_Filled->Bytes(); }
    c_PixelRect Bounds() const override { return m_Bounds; }

private:
    std::shared_ptr<const c_PixelMask> m_Filled;
    unsigned char m_Colour[3];
    c_PixelRect m_Bounds;
};
