/*
 * Gives an encoder the rows of an image as they were at construction, while another thread goes on
 * changing it. The writer announces a change; each tile it meets for the first time, in a band
 * with rows still to be encoded, is copied before the bytes change. Row then joins the copies with
 * the image's own bytes, and Done frees a band's copies after its last row. One mutex guards the
 * copies, flags and counters, so a row is put together either before a tile is copied or with that
 * copy.
 */
#include "document/SaveSnapshot.h"

#include "png/RgbaRows.h"
#include "raster/PixelMatcher.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstring>

c_SaveSnapshot::c_SaveSnapshot(const wxImage& image)
{
    // An image that is not valid leaves the size at zero, with no bands and no tiles.
    if (!image.IsOk())
        return;
    // Only the pointers are kept, so the image must neither be freed nor given new pixel storage.
    m_Rgb = image.GetData();
    m_Alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    m_Width = image.GetWidth();
    m_Height = image.GetHeight();
    // Rounded up: a width of 70 gives (70 + 31) / 32 = 3 columns, the last of them 70 - 64 = 6
    // pixels wide.
    m_Columns = (m_Width + kTileSide - 1) / kTileSide;
    m_Bands = (m_Height + kTileSide - 1) / kTileSide;
    m_Copies.resize(std::size_t(m_Bands));
    m_Copied.assign(std::size_t(m_Bands) * m_Columns, false);
    m_Touched.assign(m_Copied.size(), false);
    m_RowDone.assign(std::size_t(m_Height), false);
    m_RowsLeft.resize(std::size_t(m_Bands));
    for (int band = 0; band < m_Bands; ++band)
        m_RowsLeft[band] = BandHeight(band);
}

c_SaveSnapshot::~c_SaveSnapshot() = default;

int c_SaveSnapshot::TileWidth(int column) const
{
    return std::min(kTileSide, m_Width - column * kTileSide);
}

int c_SaveSnapshot::BandHeight(int band) const
{
    return std::min(kTileSide, m_Height - band * kTileSide);
}

std::size_t c_SaveSnapshot::TileBytes(int column, int band) const
{
    return std::size_t(TileWidth(column)) * BandHeight(band) * (m_Alpha != nullptr ? 4 : 3);
}

void c_SaveSnapshot::BeforeWriting(const c_PixelRect& area)
{
    // Clipped first, since the tile numbers below index the flags without another check.
    const c_PixelRect inside = area.Intersect({0, 0, m_Width, m_Height});
    if (inside.IsEmpty())
        return;
    const std::lock_guard<std::mutex> lock(m_Mutex);
    // The last pixel, not the one past it, picks the last tile: x 30 with width 4 ends at 33, so
    // columns 0 and 1 are touched.
    for (int band = inside.y / kTileSide; band <= (inside.y + inside.height - 1) / kTileSide; ++band)
        TouchTiles(band, inside.x / kTileSide, (inside.x + inside.width - 1) / kTileSide);
}

void c_SaveSnapshot::BeforeWriting(const c_RowSpans& spans)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    for (const c_RowSpan& span : spans)
    {
        const int begin = std::max(span.begin, 0);
        const int end = std::min(span.end, m_Width);
        // The span's end is exclusive: an end of 64 gives 63 / 32 = 1, leaving column 2 alone.
        if (span.y >= 0 && span.y < m_Height && begin < end)
            TouchTiles(span.y / kTileSide, begin / kTileSide, (end - 1) / kTileSide);
    }
}

// A segment may run on over the ends of rows.
void c_SaveSnapshot::BeforeWriting(const c_PixelArea& area)
{
    const std::size_t pixels = std::size_t(m_Width) * m_Height;
    const std::lock_guard<std::mutex> lock(m_Mutex);
    for (const c_PixelSegment& segment : area)
    {
        std::size_t first = segment.first;
        const std::size_t end = std::min<std::size_t>(first + segment.length, pixels);
        // Cuts the segment at row ends. In a map 100 wide, first 250 and length 100 become row 2
        // from x 50 to 99, columns 1 to 3, then row 3 from x 0 to 49, columns 0 and 1.
        while (first < end)
        {
            const int y = static_cast<int>(first / m_Width);
            const int x = static_cast<int>(first % m_Width);
            const int length = static_cast<int>(std::min<std::size_t>(end - first, std::size_t(m_Width - x)));
            TouchTiles(y / kTileSide, x / kTileSide, (x + length - 1) / kTileSide);
            first += std::size_t(length);
        }
    }
}

// The map is only read here, by the thread that alone writes into it: the
// tiles are searched without the lock, which the encoder needs meanwhile.
void c_SaveSnapshot::BeforeRecolouring(const unsigned char* rgb)
{
    for (int band = 0; band < m_Bands; ++band)
    {
        const std::vector<int> columns = ColumnsHolding(band, rgb);
        // Taken anew for each band, so that the encoder can get its rows between two bands.
        const std::lock_guard<std::mutex> lock(m_Mutex);
        for (const int column : columns)
            TouchTiles(band, column, column);
    }
}

std::vector<int> c_SaveSnapshot::ColumnsHolding(int band, const unsigned char* rgb) const
{
    const c_PixelMatcher matcher(rgb);
    std::vector<int> columns;
    for (int column = 0; column < m_Columns; ++column)
    {
        const int width = TileWidth(column);
        bool holds = false;
        for (int y = band * kTileSide; y < band * kTileSide + BandHeight(band) && !holds; ++y)
        {
            const unsigned char* pixel = m_Rgb + (std::size_t(y) * m_Width + std::size_t(column) * kTileSide) * 3;
            int x = 0;
            // Whole blocks first, then single pixels for the rest of the tile's width, so that no
            // block reaches past the tile. Both loops stop at the first hit, for one pixel is
            // enough to choose the tile.
            for (; x + c_PixelMatcher::kBlockPixels <= width && !holds; x += c_PixelMatcher::kBlockPixels)
                holds = matcher.MatchBlock(pixel + x * kRgbChannels) != 0;
            for (; x < width && !holds; ++x)
                holds = matcher.Matches(pixel + x * kRgbChannels);
        }
        if (holds)
            columns.push_back(column);
    }
    return columns;
}

void c_SaveSnapshot::TouchTiles(int band, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        const std::size_t tile = std::size_t(band) * m_Columns + column;
        // Set before the test below, because TouchedArea also reports tiles that needed no copy.
        m_Touched[tile] = true;
        // A second copy would hold pixels already changed, and a band whose rows are all done is
        // not read again.
        if (m_Copied[tile] || !IsNeeded(band))
            continue;
        m_Copied[tile] = true;
        CopyTile(band, column);
    }
}

void c_SaveSnapshot::CopyTile(int band, int column)
{
    const int width = TileWidth(column);
    const int height = BandHeight(band);
    const std::size_t bytes = TileBytes(column, band);
    // Not cleared: every byte is copied into.
    c_Copy copy{column, std::unique_ptr<unsigned char[]>(new unsigned char[bytes])};
    unsigned char* rgb = copy.pixels.get();
    // Alpha follows all the colour rows: in a full tile it starts at byte 32 * 32 * 3 = 3072 of
    // 4096. Without alpha this points just past the buffer and is not used.
    unsigned char* alpha = rgb + std::size_t(width) * height * kRgbChannels;
    for (int row = 0; row < height; ++row)
    {
        const std::size_t first = std::size_t(band * kTileSide + row) * m_Width + std::size_t(column) * kTileSide;
        std::memcpy(rgb + std::size_t(row) * width * kRgbChannels, m_Rgb + first * kRgbChannels,
                    std::size_t(width) * kRgbChannels);
        if (m_Alpha != nullptr)
            std::memcpy(alpha + std::size_t(row) * width, m_Alpha + first, std::size_t(width));
    }
    // Kept in order of columns, for rows to be put together from left to right.
    std::vector<c_Copy>& copies = m_Copies[band];
    // The new copy goes before the first one with a higher column, or at the end. Equal columns do
    // not occur, as m_Copied lets each tile in once.
    const auto after =
        std::find_if(copies.begin(), copies.end(), [column](const c_Copy& kept) { return kept.column > column; });
    copies.insert(after, std::move(copy));
    m_CopiedBytes += bytes;
    // Only copying raises the sum, so the peak needs no update elsewhere.
    m_PeakBytes = std::max(m_PeakBytes, m_CopiedBytes);
}

// Copied under the lock: the row in the map may change the moment after.
// The map's own bytes are read only where no tile was copied, for those are
// the bytes being written.
const unsigned char* c_SaveSnapshot::Row(std::size_t y, unsigned char* scratch) const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    const int band = static_cast<int>(y / kTileSide);
    std::size_t x = 0;
    // x is the first pixel not yet put. With a width of 100 and only column 1 copied, the map
    // gives 0 to 31, the copy 32 to 63, and the map again 64 to 99 after the loop. A row must not
    // be asked for once it is reported done, as its copies may be gone.
    for (const c_Copy& copy : m_Copies[band])
    {
        PutMapPixels(y, x, std::size_t(copy.column) * kTileSide, scratch);
        PutCopiedRow(copy, band, static_cast<int>(y % kTileSide), scratch);
        x = std::size_t(copy.column) * kTileSide + std::size_t(TileWidth(copy.column));
    }
    PutMapPixels(y, x, std::size_t(m_Width), scratch);
    return scratch;
}

void c_SaveSnapshot::PutMapPixels(std::size_t y, std::size_t begin, std::size_t end, unsigned char* row) const
{
    // Nothing lies between two neighbouring copies, nor after a copy of the last column.
    if (begin >= end)
        return;
    const std::size_t first = y * std::size_t(m_Width) + begin;
    if (m_Alpha != nullptr)
        InterleaveRgba(m_Rgb + first * kRgbChannels, m_Alpha + first, row + begin * 4, end - begin);
    else
        std::memcpy(row + begin * kRgbChannels, m_Rgb + first * kRgbChannels, (end - begin) * kRgbChannels);
}

void c_SaveSnapshot::PutCopiedRow(const c_Copy& copy, int band, int rowInBand, unsigned char* row) const
{
    const int width = TileWidth(copy.column);
    const unsigned char* rgb = copy.pixels.get() + std::size_t(rowInBand) * width * kRgbChannels;
    const std::size_t x = std::size_t(copy.column) * kTileSide;
    if (m_Alpha == nullptr)
    {
        std::memcpy(row + x * kRgbChannels, rgb, std::size_t(width) * kRgbChannels);
        return;
    }
    // Skips all the colour rows, then the alpha of the rows above. For a tile 6 wide in a band 32
    // high, row 2 has its alpha at 6 * 32 * 3 + 2 * 6 = 588.
    const unsigned char* alpha =
        copy.pixels.get() + std::size_t(width) * BandHeight(band) * kRgbChannels + std::size_t(rowInBand) * width;
    InterleaveRgba(rgb, alpha, row + x * 4, std::size_t(width));
}

void c_SaveSnapshot::Done(std::size_t first, std::size_t end)
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    for (std::size_t y = first; y < std::min(end, m_RowDone.size()); ++y)
    {
        // A row reported twice counts once; otherwise the band's count would fall too soon and its
        // copies would go while other rows still need them.
        if (m_RowDone[y])
            continue;
        m_RowDone[y] = true;
        const std::size_t band = y / kTileSide;
        if (--m_RowsLeft[band] > 0)
            continue;
        // The sizes are worked out again from the columns, so this must come before the list is
        // emptied.
        for (const c_Copy& copy : m_Copies[band])
            m_CopiedBytes -= TileBytes(copy.column, static_cast<int>(band));
        // Swapping with an empty vector gives up the list's own storage along with the pixels.
        std::vector<c_Copy>().swap(m_Copies[band]);
    }
}

c_PixelArea c_SaveSnapshot::TouchedArea() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    c_PixelArea area;
    for (int band = 0; band < m_Bands; ++band)
        for (int column = 0; column < m_Columns;)
        {
            if (!m_Touched[std::size_t(band) * m_Columns + column])
            {
                ++column;
                continue;
            }
            // Touched neighbours in a band join into one rectangle: columns 2, 3 and 4 give x 64
            // and width 96.
            int end = column + 1;
            while (end < m_Columns && m_Touched[std::size_t(band) * m_Columns + end])
                ++end;
            const c_PixelRect tiles{column * kTileSide, band * kTileSide, (end - column) * kTileSide, kTileSide};
            AddRectToArea(area, tiles, m_Width, m_Height);
            column = end;
        }
    return area;
}

std::size_t c_SaveSnapshot::CopiedBytes() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_CopiedBytes;
}

std::size_t c_SaveSnapshot::PeakCopiedBytes() const
{
    const std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PeakBytes;
}
