#pragma once

#include "document/UndoStep.h"
#include "raster/PixelMask.h"

#include <memory>

// A fill of pixels of one colour with another (Flood Fill, Bucket Fill,
// Replace Colour): which pixels it filled, a bit each, and the two colours.
// The mask is shared with whoever follows the fill (the overview).
class c_FillUndoStep : public c_UndoStep
{
public:
    c_FillUndoStep(std::shared_ptr<const c_PixelMask> filled, const unsigned char* before,
                   const unsigned char* after, const c_PixelRect& bounds);

    void Undo(wxImage& image) override;
    void Redo(wxImage& image) override;
    std::size_t Bytes() const override { return sizeof(*this) + m_Filled->Bytes(); }
    c_PixelRect Bounds() const override { return m_Bounds; }
    void AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const override;
    ColoursLeft ColoursLeftBy(bool undone) const override;

private:
    std::shared_ptr<const c_PixelMask> m_Filled;
    unsigned char m_Before[3];
    unsigned char m_After[3];
    c_PixelRect m_Bounds;
};
