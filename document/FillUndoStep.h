#pragma once

#include "document/UndoStep.h"
#include "raster/PixelMask.h"

// A Flood Fill: which pixels it filled, a bit each, and its colour. Those
// pixels were black before it and are its colour after it.
class c_FillUndoStep : public c_UndoStep
{
public:
    c_FillUndoStep(c_PixelMask filled, const unsigned char* rgb, const c_PixelRect& bounds);

    void Undo(wxImage& image) override;
    void Redo(wxImage& image) override;
    std::size_t Bytes() const override { return sizeof(*this) + m_Filled.Bytes(); }
    c_PixelRect Bounds() const override { return m_Bounds; }
    void AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const override;

private:
    static void AddSetBits(c_PixelArea& area, const std::uint16_t* words, std::size_t pixels, std::uint32_t start);

    c_PixelMask m_Filled;
    unsigned char m_Colour[3];
    c_PixelRect m_Bounds;
};
