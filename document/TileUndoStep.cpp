/*
 * Undoes and redoes a change through one and the same exchange of tiles, so the two calls must
 * alternate: a second Undo in a row would bring the change back.
 */
#include "document/TileUndoStep.h"

c_TileUndoStep::c_TileUndoStep(std::vector<c_Tile> tiles, const c_PixelRect& changed)
    : m_Tiles(std::move(tiles)), m_Changed(changed)
{
}

void c_TileUndoStep::Undo(wxImage& image)
{
    SwapAll(image);
}

void c_TileUndoStep::Redo(wxImage& image)
{
    SwapAll(image);
}

void c_TileUndoStep::SwapAll(wxImage& image)
{
    for (c_Tile& tile : m_Tiles)
        tile.pixels.Swap(image, tile.area);
}

std::size_t c_TileUndoStep::Bytes() const
{
    // Counts capacity, not size, since the vector's spare slots take memory too.
    std::size_t bytes = sizeof(*this) + m_Tiles.capacity() * sizeof(c_Tile);
    for (const c_Tile& tile : m_Tiles)
        bytes += tile.pixels.Bytes();
    return bytes;
}

void c_TileUndoStep::AddArea(c_PixelArea& area, int imageWidth, int imageHeight) const
{
    for (const c_Tile& tile : m_Tiles)
        AddRectToArea(area, tile.area, imageWidth, imageHeight);
}
