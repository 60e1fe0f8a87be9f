#pragma once

#include "document/PixelArea.h"
#include "png/PngRowSource.h"
#include "raster/PixelRect.h"
#include "raster/RowSpans.h"

#include <wx/image.h>

#include <memory>
#include <mutex>
#include <vector>

// A map as it was at one moment, for a file written while painting goes on.
// The encoder reads each row from the map itself, but for the 32 x 32 tiles
// that changed since, which were copied just before they changed. Only the
// tiles of rows the encoder still needs are copied, and a band of tiles is
// let go once the encoder is done with its rows: the memory is that of the
// tiles touched, never a copy of the map.
//
// The one thread that writes into the map announces every write first,
// through BeforeWriting or BeforeRecolouring; the encoder reads on threads
// of its own.
class c_SaveSnapshot : public c_PngRowSource
{
public:
    static constexpr int kTileSide = 32;

    // The image's pixels must stay where they are while the snapshot lives.
    explicit c_SaveSnapshot(const wxImage& image);
    ~c_SaveSnapshot() override;
    c_SaveSnapshot(const c_SaveSnapshot&) = delete;
    c_SaveSnapshot& operator=(const c_SaveSnapshot&) = delete;

    void BeforeWriting(const c_PixelRect& area);
    void BeforeWriting(const c_RowSpans& spans);
    void BeforeWriting(const c_PixelArea& area);
    // Before the pixels of one colour (red, green, blue) change, wherever
    // they are: the map is searched for the tiles that hold it.
    void BeforeRecolouring(const unsigned char* rgb);

    // The tiles written into since the snapshot was taken, needed or not.
    c_PixelArea TouchedArea() const;
    // Memory the copied tiles hold now, and the most they held.
    std::size_t CopiedBytes() const;
    std::size_t PeakCopiedBytes() const;

    std::size_t Width() const override { return static_cast<std::size_t>(m_Width); }
    std::size_t Height() const override { return static_cast<std::size_t>(m_Height); }
    bool HasAlpha() const override { return m_Alpha != nullptr; }
    const unsigned char* Row(std::size_t y, unsigned char* scratch) const override;
    void Done(std::size_t first, std::size_t end) override;

private:
    // A tile as it was: its rows of red, green and blue, then its alpha.
    struct c_Copy
    {
        int column = 0;
        std::unique_ptr<unsigned char[]> pixels;
    };

    // Each takes the lock held.
    void TouchTiles(int band, int firstColumn, int lastColumn);
    void CopyTile(int band, int column);
    void PutCopiedRow(const c_Copy& copy, int band, int rowInBand, unsigned char* row) const;
    // Pixels begin to end - 1 of row y as the map holds them.
    void PutMapPixels(std::size_t y, std::size_t begin, std::size_t end, unsigned char* row) const;
    bool IsNeeded(int band) const { return m_RowsLeft[band] > 0; }
    int TileWidth(int column) const;
    int BandHeight(int band) const;
    std::size_t TileBytes(int column, int band) const;
    // The columns of tiles in band that hold the colour.
    std::vector<int> ColumnsHolding(int band, const unsigned char* rgb) const;

    const unsigned char* m_Rgb = nullptr;
    const unsigned char* m_Alpha = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Columns = 0;
    int m_Bands = 0;

    mutable std::mutex m_Mutex;
    // Each band's copies, in order of columns.
    std::vector<std::vector<c_Copy>> m_Copies;
    std::vector<bool> m_Copied;
    std::vector<bool> m_Touched;
    std::vector<bool> m_RowDone;
    std::vector<int> m_RowsLeft;
    std::size_t m_CopiedBytes = 0;
    std::size_t m_PeakBytes = 0;
};
