#pragma once

#include "document/TilePixels.h"
#include "document/UndoStep.h"

#include <cstdint>
#include <vector>

// A change of a few areas of a map, such as a stroke: the tiles it touched
// keep their other version. Undo and Redo both exchange each tile's pixels
// with the map's, so one copy serves both ways.
class c_TileUndoStep : public c_UndoStep
{
public:
    struct c_Tile
    {
        c_PixelRect area;
        c_TilePixels pixels;
    };

    c_TileUndoStep(std::vector<c_Tile> tiles, const c_PixelRect& changed);

    void Undo(wxImage& image) override;
    void Redo(wxImage& image) override;
    std::size_t Bytes() const override;
    c_PixelRect Bounds() const override { return m_Changed; }
    void AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const override;

private:
    void SwapAll(wxImage& image);

    std::vector<c_Tile> m_Tiles;
    c_PixelRect m_Changed;
};
