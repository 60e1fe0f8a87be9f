/*
 * Gathers the old pixels of the tiles an edit is about to change and turns them into one undo
 * step. Touch must come before the write; it keeps a tile the first time only, paying the budget
 * for it. If the budget refuses, everything gathered is dropped and no step results. TakeStep ends
 * the recording, after which further touches keep nothing.
 */
#include "document/TileRecorder.h"

#include "document/HistoryBudget.h"

#include <algorithm>

c_TileRecorder::c_TileRecorder(const wxImage& image, c_HistoryBudget& budget, WriteNotice beforeWriting)
    : m_Budget(budget), m_BeforeWriting(std::move(beforeWriting))
{
    if (!image.IsOk())
        return;
    m_ImageWidth = image.GetWidth();
    m_ImageHeight = image.GetHeight();
    m_TileColumns = (m_ImageWidth + kTileSide - 1) / kTileSide;
    const int tileRows = (m_ImageHeight + kTileSide - 1) / kTileSide;
    m_Kept.assign(std::size_t(m_TileColumns) * tileRows, false);
}

c_TileRecorder::~c_TileRecorder()
{
    m_Budget.Release(m_Reserved);
}

void c_TileRecorder::Touch(const wxImage& image, const c_PixelRect& area)
{
    // Told first and with the area unclipped, also when the recorder has overflowed or ended: the
    // listener depends on every write being announced.
    if (m_BeforeWriting)
        m_BeforeWriting(area);
    const c_PixelRect inside = area.Intersect({0, 0, m_ImageWidth, m_ImageHeight});
    if (inside.IsEmpty())
        return;
    TouchTiles(image, inside.x / kTileSide, (inside.x + inside.width - 1) / kTileSide, inside.y / kTileSide,
               (inside.y + inside.height - 1) / kTileSide);
}

// Spans come row by row: those of one row of tiles are touched together.
void c_TileRecorder::Touch(const wxImage& image, const c_RowSpans& spans)
{
    std::size_t first = 0;
    while (first < spans.size())
    {
        const int tileRow = spans[first].y / kTileSide;
        int top = spans[first].y;
        int bottom = top;
        int left = spans[first].begin;
        int right = spans[first].end;
        std::size_t next = first + 1;
        for (; next < spans.size() && spans[next].y / kTileSide == tileRow; ++next)
        {
            top = std::min(top, spans[next].y);
            bottom = std::max(bottom, spans[next].y);
            left = std::min(left, spans[next].begin);
            right = std::max(right, spans[next].end);
        }
        // The box around the spans may take in tiles that no span reaches. That costs memory but
        // does no harm, since their old pixels are kept like the others.
        Touch(image, c_PixelRect{left, top, right - left, bottom - top + 1});
        first = next;
    }
}

void c_TileRecorder::TouchTiles(const wxImage& image, int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    if (m_Overflowed || m_Ended)
        return;
    for (int row = firstRow; row <= lastRow && !m_Overflowed; ++row)
        for (int column = firstColumn; column <= lastColumn && !m_Overflowed; ++column)
        {
            const std::size_t index = std::size_t(row) * m_TileColumns + column;
            if (m_Kept[index])
                continue;
            // A later touch must not take the tile again, for its pixels may already be changed.
            m_Kept[index] = true;
            c_TileUndoStep::c_Tile tile;
            tile.area = {column * kTileSide, row * kTileSide, std::min(kTileSide, m_ImageWidth - column * kTileSide),
                         std::min(kTileSide, m_ImageHeight - row * kTileSide)};
            tile.pixels.Take(image, tile.area);
            // Counts the tile's record as well as its pixel bytes.
            const std::size_t bytes = tile.pixels.Bytes() + sizeof(tile);
            if (!m_Budget.Reserve(bytes))
            {
                Overflow();
                return;
            }
            m_Reserved += bytes;
            m_Tiles.push_back(std::move(tile));
        }
}

void c_TileRecorder::Overflow()
{
    m_Overflowed = true;
    // Nothing from the refused tile is in the sum yet. Zeroing it keeps the destructor from giving
    // the same bytes back twice.
    m_Budget.Release(m_Reserved);
    m_Reserved = 0;
    std::vector<c_TileUndoStep::c_Tile>().swap(m_Tiles);
}

std::unique_ptr<c_TileUndoStep> c_TileRecorder::TakeStep(const c_PixelRect& changed)
{
    // Given back whether or not a step results, and zeroed for the destructor.
    m_Budget.Release(m_Reserved);
    m_Reserved = 0;
    if (m_Overflowed || m_Ended)
        return nullptr;
    // The tiles are moved out below, so a second call returns null. A recording without any touch
    // still gives a step, with no tiles.
    m_Ended = true;
    return std::make_unique<c_TileUndoStep>(std::move(m_Tiles), changed);
}
