#pragma once

#include "document/TileUndoStep.h"
#include "raster/RowSpans.h"

#include <functional>
#include <memory>
#include <vector>

class c_HistoryBudget;

// Records a change of a map for its undo step: before the change writes
// into an area, Touch keeps the 32 x 32 tiles of that area that are not
// kept yet, as they are then. The memory is taken from the history budget
// as it grows; when the budget cannot give it, the recording is dropped and
// the change can no longer be undone.
class c_TileRecorder
{
public:
    static constexpr int kTileSide = 32;
    // Hears of every area before the change writes into it.
    using WriteNotice = std::function<void(const c_PixelRect& area)>;

    c_TileRecorder(const wxImage& image, c_HistoryBudget& budget, WriteNotice beforeWriting = {});
    ~c_TileRecorder();
    c_TileRecorder(const c_TileRecorder&) = delete;
    c_TileRecorder& operator=(const c_TileRecorder&) = delete;

    void Touch(const wxImage& image, const c_PixelRect& area);
    void Touch(const wxImage& image, const c_RowSpans& spans);

    // The step of the recorded change, whose changed pixels lie within
    // changed; null after an overflow. Ends the recording.
    std::unique_ptr<c_TileUndoStep> TakeStep(const c_PixelRect& changed);

private:
    void TouchTiles(const wxImage& image, int firstColumn, int lastColumn, int firstRow, int lastRow);
    void Overflow();

    c_HistoryBudget& m_Budget;
    WriteNotice m_BeforeWriting;
    int m_ImageWidth = 0;
    int m_ImageHeight = 0;
    int m_TileColumns = 0;
    std::vector<bool> m_Kept;
    std::vector<c_TileUndoStep::c_Tile> m_Tiles;
    std::size_t m_Reserved = 0;
    bool m_Overflowed = false;
    bool m_Ended = false;
};
