/*
 * Keeps a small picture of a map in which each pixel shows the most common colour of one square
 * block of map pixels. Build picks the block side and computes every block; the two Update methods
 * recompute just the blocks a change reaches and return the rectangle of overview pixels that
 * really came out different. All of them depend on the map size and block side stored by the last
 * Build, so a map of another size needs a new Build first. Work is split by block rows, so no two
 * threads write the same overview row.
 */
#include "raster/MapOverview.h"

#include "raster/ColourRuns.h"
#include "raster/RgbPixel.h"
#include "raster/ColourTally.h"
#include "base/TwoHalves.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

namespace
{
// Below this many map pixels a second thread costs more than it saves.
constexpr std::size_t kOverviewSplitThresholdPixels = std::size_t(1) << 20;

// Counts a partly filled last block as a whole one: 1000 pixels in blocks of 256 make 4. Meant for
// values from 0 and divisors from 1.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The pixels of after within area that differ from before (the same area
// cut out), as the smallest rectangle that holds them.
c_PixelRect ChangedPixels(const wxImage& before, const wxImage& after, const c_PixelRect& area)
{
    // The bounds start inside out, so the first difference sets all four; right stays at -1 when
    // there is none.
    int left = area.width, right = -1, top = area.height, bottom = -1;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            // before holds the area alone and is indexed by its width, while after is the whole
            // picture and needs the area's offset.
            const unsigned char* old = before.GetData() + (std::size_t(y) * area.width + x) * kRgbChannels;
            const unsigned char* now =
                after.GetData() + ((std::size_t(area.y) + y) * after.GetWidth() + area.x + x) * kRgbChannels;
            if (PackedColour(old) == PackedColour(now))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0)
        return {};
    // The bounds were relative to the area; they are returned in the coordinates of after.
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

// The tallies of one row of blocks. Row after row a block is mostly one
// colour, so each block's latest run is kept aside and grows until another
// colour comes; that costs less than a lookup in its tally.
class c_BlockRowTally
{
public:
    explicit c_BlockRowTally(int blocks) : m_Tallies(blocks), m_Latest(blocks) {}

    // Only the first blocks are cleared, those about to be tallied.
    void Clear(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            m_Tallies[i].Clear();
            m_Latest[i] = c_Latest{};
        }
    }

    // A block of one colour, 256 x 256 pixels, takes 256 calls but reaches its tally only once, as
    // 65536 pixels.
    void Add(int block, std::uint32_t colour, int pixels)
    {
        c_Latest& latest = m_Latest[block];
        if (latest.pixels != 0 && latest.colour != colour)
        {
            // The first pixel is given as 0 because these tallies are read for their most common
            // colour alone.
            m_Tallies[block].Add(latest.colour, latest.pixels, 0);
            latest.pixels = 0;
        }
        latest.colour = colour;
        latest.pixels += pixels;
    }

    // The run kept aside must go into the tally first, or the block's last colour would be
    // missing. On a tie the colour met first in the block wins, as runs reach the tally in the
    // order they came.
    std::uint32_t MostCommon(int block)
    {
        c_Latest& latest = m_Latest[block];
        if (latest.pixels != 0)
            m_Tallies[block].Add(latest.colour, latest.pixels, 0);
        // Emptied so that a second call does not count the run twice.
        latest.pixels = 0;
        return m_Tallies[block].MostCommon();
    }

private:
    struct c_Latest
    {
        // Means nothing while pixels is 0, which marks that no run is kept.
        std::uint32_t colour = 0;
        std::uint32_t pixels = 0;
    };
    std::vector<c_ColourTally> m_Tallies;
    std::vector<c_Latest> m_Latest;
};

// Tallies one block row of the map within the block columns of blocks and
// writes their most common colours into the overview row.
void ComputeBlockRow(const wxImage& map, int blockSide, int blockRow, const c_PixelRect& blocks,
                     c_BlockRowTally& tallies, unsigned char* overviewRow)
{
    const int mapWidth = map.GetWidth();
    const int firstColumn = blocks.x * blockSide;
    // Blocks at the right and bottom edges may reach past the map and are cut there.
    const int endColumn = std::min(mapWidth, (blocks.x + blocks.width) * blockSide);
    const int firstRow = blockRow * blockSide;
    const int endRow = std::min(map.GetHeight(), firstRow + blockSide);
    tallies.Clear(blocks.width);
    for (int row = firstRow; row < endRow; ++row)
    {
        const unsigned char* pixels = map.GetData() + (std::size_t(row) * mapWidth + firstColumn) * kRgbChannels;
        ForEachColourRun(pixels, std::size_t(endColumn - firstColumn),
                         [&](std::uint32_t colour, std::size_t first, std::size_t length) {
                             // A run may cross blocks: each gets its share.
                             int column = firstColumn + static_cast<int>(first);
                             const int runEnd = column + static_cast<int>(length);
                             int block = column / blockSide;
                             // With a block side of 4, a run over columns 6 to 12 gives 2 pixels
                             // to block 1, 4 to block 2 and 1 to block 3. Tallies are numbered
                             // from the first block asked for, hence the subtraction of blocks.x.
                             for (int blockEnd = (block + 1) * blockSide; column < runEnd; blockEnd += blockSide)
                             {
                                 const int pieceEnd = std::min(runEnd, blockEnd);
                                 tallies.Add(block++ - blocks.x, colour, pieceEnd - column);
                                 column = pieceEnd;
                             }
                         });
    }
    for (int i = 0; i < blocks.width; ++i)
    {
        const std::uint32_t colour = tallies.MostCommon(i);
        unsigned char* pixel = overviewRow + std::size_t(blocks.x + i) * kRgbChannels;
        pixel[0] = RedOf(colour);
        pixel[1] = GreenOf(colour);
        pixel[2] = BlueOf(colour);
    }
}
}

void c_MapOverview::Build(const wxImage& map)
{
    const int longestSide = map.IsOk() ? std::max(map.GetWidth(), map.GetHeight()) : 0;
    // The smallest block side with which the overview's longer side is no more than kLargestSide.
    // An invalid map gives 0, which the other Build raises to 1.
    Build(map, CeilDiv(longestSide, kLargestSide));
}

void c_MapOverview::Build(const wxImage& map, int blockSide)
{
    m_MapWidth = map.IsOk() ? map.GetWidth() : 0;
    m_MapHeight = map.IsOk() ? map.GetHeight() : 0;
    // The other methods divide by the block side, so it is at least 1 even without a map.
    m_BlockSide = std::max(1, blockSide);
    if (m_MapWidth == 0 || m_MapHeight == 0)
    {
        // With no valid picture, both Update methods return an empty rectangle.
        m_Picture = wxImage();
        return;
    }
    // The pixels are left uncleared, since ComputeBlocks writes every one of them.
    m_Picture = wxImage(CeilDiv(m_MapWidth, m_BlockSide), CeilDiv(m_MapHeight, m_BlockSide), false);
    ComputeBlocks(map, {0, 0, m_Picture.GetWidth(), m_Picture.GetHeight()});
}

c_PixelRect c_MapOverview::Update(const wxImage& map, const c_PixelRect& changed)
{
    if (!m_Picture.IsOk() || !map.IsOk() || map.GetWidth() != m_MapWidth || map.GetHeight() != m_MapHeight)
        return {};
    const c_PixelRect blocks = OverviewRectOf(changed);
    if (blocks.IsEmpty())
        return {};
    // Taken before the blocks are computed again: a block that changed may still keep its most
    // common colour, and then it is not reported.
    const wxImage before = m_Picture.GetSubImage(wxRect(blocks.x, blocks.y, blocks.width, blocks.height));
    ComputeBlocks(map, blocks);
    return ChangedPixels(before, m_Picture, blocks);
}

// How many changed pixels each block holds, in row order.
std::vector<std::uint32_t> c_MapOverview::ChangedPixelsPerBlock(const c_PixelMask& changed) const
{
    const int across = m_Picture.GetWidth();
    std::vector<std::uint32_t> counts(std::size_t(across) * m_Picture.GetHeight(), 0);
    const auto width = std::size_t(m_MapWidth);
    const auto side = std::size_t(m_BlockSide);
    const auto countPixels = [&](std::size_t first, std::size_t end) {
        while (first < end)
        {
            // A run of the mask may go on over several rows, so it is cut at row ends first and at
            // block ends next. With width 10 and side 4, a run from 7 to 25 starts with pixels 7
            // to 9 of row 0: 1 for block 1 and 2 for block 2.
            const std::size_t rowEnd = std::min(end, (first / width + 1) * width);
            // Both divisions round down before the multiplication, which lands on the start of the
            // block row.
            std::uint32_t* row = counts.data() + (first / width) / side * across;
            // last is included: for a piece that reaches the row's end, rowEnd % width would be 0.
            for (std::size_t x = first % width, last = (rowEnd - 1) % width; x <= last;)
            {
                const std::size_t blockEnd = std::min(last + 1, (x / side + 1) * side);
                row[x / side] += static_cast<std::uint32_t>(blockEnd - x);
                x = blockEnd;
            }
            first = rowEnd;
        }
    };
    changed.ForEachRun([&](std::size_t first, std::size_t length) { countPixels(first, first + length); });
    return counts;
}

// A block all of whose pixels changed is all one colour now, which needs
// no tally; only the blocks where some changed are tallied again.
c_PixelRect c_MapOverview::Update(const wxImage& map, const c_PixelMask& changed)
{
    // The mask must have a pixel for each one of the map, or its runs would be counted into the
    // wrong blocks.
    if (!m_Picture.IsOk() || !map.IsOk() || map.GetWidth() != m_MapWidth || map.GetHeight() != m_MapHeight
        || changed.Pixels() != std::size_t(m_MapWidth) * std::size_t(m_MapHeight))
        return {};
    const std::vector<std::uint32_t> counts = ChangedPixelsPerBlock(changed);
    const int across = m_Picture.GetWidth();
    // Blocks cut by the map's edge are full with fewer pixels: with width 10 and side 4, column 2
    // is only 2 pixels wide.
    const auto blockPixels = [&](int column, int row) {
        return std::uint32_t(std::min(m_BlockSide, m_MapWidth - column * m_BlockSide))
            * std::uint32_t(std::min(m_BlockSide, m_MapHeight - row * m_BlockSide));
    };
    // Copy is needed because wxImage assignment shares the pixels, and the rows are written in
    // place below.
    const wxImage before = m_Picture.Copy();
    RunInTwoHalves(m_Picture.GetHeight(), true, [&](int, std::size_t begin, std::size_t end) {
        c_BlockRowTally tallies(across);
        for (int row = static_cast<int>(begin); row < static_cast<int>(end); ++row)
        {
            const std::uint32_t* rowCounts = counts.data() + std::size_t(row) * across;
            unsigned char* overviewRow = m_Picture.GetData() + std::size_t(row) * across * kRgbChannels;
            // Mixed blocks changed in part. One with a count of 0 keeps its overview pixel, and a
            // full one takes its colour straight from the map.
            const auto mixed = [&](int column) {
                return rowCounts[column] != 0 && rowCounts[column] != blockPixels(column, row);
            };
            for (int column = 0; column < across;)
            {
                int next = column;
                // Neighbouring mixed blocks are tallied together, so a colour run across them is
                // found once.
                while (next < across && mixed(next))
                    ++next;
                if (next > column)
                    ComputeBlockRow(map, m_BlockSide, row, {column, row, next - column, 1}, tallies, overviewRow);
                // The block's top left pixel stands for all of it. This holds only if every pixel
                // in the mask was given the same colour.
                if (next < across && rowCounts[next] != 0)
                    std::memcpy(overviewRow + std::size_t(next) * kRgbChannels,
                                map.GetData() + (std::size_t(row) * m_BlockSide * m_MapWidth + std::size_t(next) * m_BlockSide)
                                    * kRgbChannels,
                                kRgbChannels);
                // The block at next is dealt with, whether copied or unchanged, so the search goes
                // on after it.
                column = next + 1;
            }
        }
    });
    return ChangedPixels(before, m_Picture, {0, 0, across, m_Picture.GetHeight()});
}

void c_MapOverview::ComputeBlocks(const wxImage& map, const c_PixelRect& blocks)
{
    // Counts edge blocks as whole, which is close enough for choosing whether to split: 64 x 64
    // blocks of side 16 are exactly 2^20 pixels.
    const std::size_t pixels = std::size_t(blocks.width) * blocks.height * m_BlockSide * m_BlockSide;
    RunInTwoHalves(blocks.height, pixels >= kOverviewSplitThresholdPixels, [&](int, std::size_t begin, std::size_t end) {
        // Each half makes its own tallies and uses them again for all its rows.
        c_BlockRowTally tallies(blocks.width);
        for (std::size_t i = begin; i < end; ++i)
        {
            const int blockRow = blocks.y + static_cast<int>(i);
            unsigned char* overviewRow = m_Picture.GetData() + std::size_t(blockRow) * m_Picture.GetWidth() * kRgbChannels;
            ComputeBlockRow(map, m_BlockSide, blockRow, blocks, tallies, overviewRow);
        }
    });
}

wxPoint c_MapOverview::MapPixelAt(const wxPoint& overviewPixel) const
{
    const auto along = [&](int pixel, int mapSide) {
        // The middle of the block, kept on the map: with side 8, overview pixel 3 gives 28, or 25
        // on a map 26 wide. The inner max keeps the upper bound from falling below 0 when there is
        // no map.
        return std::clamp(pixel * m_BlockSide + m_BlockSide / 2, 0, std::max(0, mapSide - 1));
    };
    return wxPoint(along(overviewPixel.x, m_MapWidth), along(overviewPixel.y, m_MapHeight));
}

c_PixelRect c_MapOverview::OverviewRectOf(const c_PixelRect& mapRect) const
{
    const c_PixelRect inside = mapRect.Intersect({0, 0, m_MapWidth, m_MapHeight});
    if (inside.IsEmpty())
        return {};
    const int firstX = inside.x / m_BlockSide;
    const int firstY = inside.y / m_BlockSide;
    // The end is rounded up and the start down, so blocks touched in part are included: with side
    // 8, columns 6 to 9 give blocks 0 and 1.
    return {firstX, firstY, CeilDiv(inside.x + inside.width, m_BlockSide) - firstX,
            CeilDiv(inside.y + inside.height, m_BlockSide) - firstY};
}
