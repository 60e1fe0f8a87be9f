#include "raster/MapOverview.h"

#include "raster/ColourRuns.h"
#include "raster/RgbPixel.h"
#include "raster/ColourTally.h"
#include "raster/TwoHalves.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Below this many map pixels a second thread costs more than it saves.
constexpr std::size_t kOverviewSplitThresholdPixels = std::size_t(1) << 20;

int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// The pixels of after within area that differ from before (the same area
// cut out), as the smallest rectangle that holds them.
c_PixelRect ChangedPixels(const wxImage& before, const wxImage& after, const c_PixelRect& area)
{
    int left = area.width, right = -1, top = area.height, bottom = -1;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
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
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

// The tallies of one row of blocks. Row after row a block is mostly one
// colour, so each block's latest run is kept aside and grows until another
// colour comes; that costs less than a lookup in its tally.
class c_BlockRowTally
{
public:
    explicit c_BlockRowTally(int blocks) : m_Tallies(blocks), m_Latest(blocks) {}

    void Clear()
    {
        for (c_ColourTally& tally : m_Tallies)
            tally.Clear();
        std::fill(m_Latest.begin(), m_Latest.end(), c_Latest{});
    }

    void Add(int block, std::uint32_t colour, int pixels)
    {
        c_Latest& latest = m_Latest[block];
        if (latest.pixels != 0 && latest.colour != colour)
        {
            m_Tallies[block].Add(latest.colour, latest.pixels, 0);
            latest.pixels = 0;
        }
        latest.colour = colour;
        latest.pixels += pixels;
    }

    std::uint32_t MostCommon(int block)
    {
        c_Latest& latest = m_Latest[block];
        if (latest.pixels != 0)
            m_Tallies[block].Add(latest.colour, latest.pixels, 0);
        latest.pixels = 0;
        return m_Tallies[block].MostCommon();
    }

private:
    struct c_Latest
    {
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
    const int endColumn = std::min(mapWidth, (blocks.x + blocks.width) * blockSide);
    const int firstRow = blockRow * blockSide;
    const int endRow = std::min(map.GetHeight(), firstRow + blockSide);
    tallies.Clear();
    for (int row = firstRow; row < endRow; ++row)
    {
        const unsigned char* pixels = map.GetData() + (std::size_t(row) * mapWidth + firstColumn) * kRgbChannels;
        ForEachColourRun(pixels, std::size_t(endColumn - firstColumn),
                         [&](std::uint32_t colour, std::size_t first, std::size_t length) {
                             // A run may cross blocks: each gets its share.
                             int column = firstColumn + static_cast<int>(first);
                             const int runEnd = column + static_cast<int>(length);
                             int block = column / blockSide;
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
    Build(map, CeilDiv(longestSide, kLargestSide));
}

void c_MapOverview::Build(const wxImage& map, int blockSide)
{
    m_MapWidth = map.IsOk() ? map.GetWidth() : 0;
    m_MapHeight = map.IsOk() ? map.GetHeight() : 0;
    m_BlockSide = std::max(1, blockSide);
    if (m_MapWidth == 0 || m_MapHeight == 0)
    {
        m_Picture = wxImage();
        return;
    }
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
    const wxImage before = m_Picture.GetSubImage(wxRect(blocks.x, blocks.y, blocks.width, blocks.height));
    ComputeBlocks(map, blocks);
    return ChangedPixels(before, m_Picture, blocks);
}

void c_MapOverview::ComputeBlocks(const wxImage& map, const c_PixelRect& blocks)
{
    const std::size_t pixels = std::size_t(blocks.width) * blocks.height * m_BlockSide * m_BlockSide;
    RunInTwoHalves(blocks.height, pixels >= kOverviewSplitThresholdPixels, [&](int, std::size_t begin, std::size_t end) {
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
    return {firstX, firstY, CeilDiv(inside.x + inside.width, m_BlockSide) - firstX,
            CeilDiv(inside.y + inside.height, m_BlockSide) - firstY};
}
