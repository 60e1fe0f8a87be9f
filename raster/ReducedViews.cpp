#include "raster/ReducedViews.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"
#include "raster/TwoHalves.h"
#include "raster/ZoomLevel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Blocks smaller than the kept ones are worked out from the map.
constexpr int kLargestComputedSide = c_ReducedViews::kSmallestKeptSide / 2;
constexpr int kComputedBlockPixels = kLargestComputedSide * kLargestComputedSide;

int KeptIndex(int blockSide)
{
    return blockSide >= 32 ? 2 : blockSide >= 16 ? 1 : 0;
}

void PutColour(unsigned char* out, std::uint32_t colour)
{
    out[0] = RedOf(colour);
    out[1] = GreenOf(colour);
    out[2] = BlueOf(colour);
}

void FillBackground(unsigned char* out, int pixels, const unsigned char* background)
{
    for (int i = 0; i < pixels; ++i, out += kRgbChannels)
        std::memcpy(out, background, kRgbChannels);
}

// What the rows of one view row need: the map, the block side and where the
// view's columns start in blocks.
struct c_Source
{
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int side = 1;
    long long firstBlockX = 0;
    unsigned char background[kRgbChannels] = {0, 0, 0};

    const unsigned char* Pixel(int x, int y) const { return data + (std::size_t(y) * width + x) * kRgbChannels; }
};

// Any block, whole or cut by the map's edge: a tally of the few colours it
// can hold.
std::uint32_t MostCommonOf(const c_Source& source, int left, int top, int columns, int rows)
{
    std::uint32_t colours[kComputedBlockPixels] = {};
    int counts[kComputedBlockPixels] = {};
    int distinct = 0;
    for (int y = top; y < top + rows; ++y)
        for (int x = left; x < left + columns; ++x)
        {
            const std::uint32_t colour = PackedColour(source.Pixel(x, y));
            int i = 0;
            while (i < distinct && colours[i] != colour)
                ++i;
            if (i == distinct)
                colours[distinct++] = colour;
            ++counts[i];
        }
    int best = 0;
    for (int i = 1; i < distinct; ++i)
        if (counts[i] > counts[best])
            best = i;
    return colours[best];
}

// A whole 2 x 2 block, pixels a b over c d: a colour met twice wins, and of
// two such the first.
std::uint32_t MostCommonOfTwo(const c_Source& source, int left, int top)
{
    const std::uint32_t a = PackedColour(source.Pixel(left, top));
    const std::uint32_t b = PackedColour(source.Pixel(left + 1, top));
    const std::uint32_t c = PackedColour(source.Pixel(left, top + 1));
    const std::uint32_t d = PackedColour(source.Pixel(left + 1, top + 1));
    if (a == b || a == c || a == d)
        return a;
    if (b == c || b == d)
        return b;
    if (c == d)
        return c;
    return a;
}

// Most blocks of a biome map are one colour: four rows equal to a row of
// the first pixel's colour are found by comparing bytes.
std::uint32_t MostCommonOfFour(const c_Source& source, int left, int top)
{
    const unsigned char* first = source.Pixel(left, top);
    if (std::memcmp(first, first + kRgbChannels, 3 * kRgbChannels) == 0
        && std::memcmp(first, source.Pixel(left, top + 1), 4 * kRgbChannels) == 0
        && std::memcmp(first, source.Pixel(left, top + 2), 4 * kRgbChannels) == 0
        && std::memcmp(first, source.Pixel(left, top + 3), 4 * kRgbChannels) == 0)
        return PackedColour(first);
    return MostCommonOf(source, left, top, 4, 4);
}

void RenderComputedRow(const c_Source& source, long long blockRow, int firstViewX, int width, unsigned char* out)
{
    const long long blocksAcross = (source.width + source.side - 1) / source.side;
    const long long blocksDown = (source.height + source.side - 1) / source.side;
    if (blockRow < 0 || blockRow >= blocksDown)
    {
        FillBackground(out, width, source.background);
        return;
    }
    const int top = static_cast<int>(blockRow) * source.side;
    const int rows = std::min(source.side, source.height - top);
    for (int x = 0; x < width; ++x, out += kRgbChannels)
    {
        const long long block = source.firstBlockX + firstViewX + x;
        if (block < 0 || block >= blocksAcross)
        {
            std::memcpy(out, source.background, kRgbChannels);
            continue;
        }
        const int left = static_cast<int>(block) * source.side;
        const int columns = std::min(source.side, source.width - left);
        const bool whole = columns == source.side && rows == source.side;
        if (whole && source.side == 2)
            PutColour(out, MostCommonOfTwo(source, left, top));
        else if (whole && source.side == 4)
            PutColour(out, MostCommonOfFour(source, left, top));
        else
            PutColour(out, MostCommonOf(source, left, top, columns, rows));
    }
}

// A kept copy has one pixel a block: each view row is a part of one of its
// rows.
void CopyKeptRow(const wxImage& copy, const c_Source& source, long long blockRow, int firstViewX, int width,
                 unsigned char* out)
{
    if (blockRow < 0 || blockRow >= copy.GetHeight())
    {
        FillBackground(out, width, source.background);
        return;
    }
    const long long firstBlock = source.firstBlockX + firstViewX;
    const int begin = static_cast<int>(std::clamp<long long>(-firstBlock, 0, width));
    const int end = static_cast<int>(std::clamp<long long>(copy.GetWidth() - firstBlock, begin, width));
    FillBackground(out, begin, source.background);
    std::memcpy(out + std::size_t(begin) * kRgbChannels,
                copy.GetData() + (std::size_t(blockRow) * copy.GetWidth() + firstBlock + begin) * kRgbChannels,
                std::size_t(end - begin) * kRgbChannels);
    FillBackground(out + std::size_t(end) * kRgbChannels, width - end, source.background);
}
}

wxImage c_ReducedViews::Render(const wxImage& map, int blockSide, int firstBlockX, int firstBlockY,
                               const wxRect& area, const wxColour& background)
{
    if (area.width <= 0 || area.height <= 0)
        return {};
    wxImage view(area.width, area.height, false);
    if (!view.IsOk())
        return {};
    c_Source source;
    source.side = std::max(2, c_ZoomLevel::Reduced(blockSide).BlockSide());
    source.firstBlockX = firstBlockX;
    if (background.IsOk())
        PutColour(source.background, PackedColourOf(background));
    if (!map.IsOk())
    {
        FillBackground(view.GetData(), area.width * area.height, source.background);
        return view;
    }
    source.data = map.GetData();
    source.width = map.GetWidth();
    source.height = map.GetHeight();
    const wxImage* copy = source.side >= kSmallestKeptSide ? &CurrentCopy(map, source.side) : nullptr;
    const std::size_t rowBytes = std::size_t(area.width) * kRgbChannels;
    const std::size_t mapPixels = std::size_t(area.width) * area.height * source.side * source.side;
    RunInTwoHalves(area.height, copy == nullptr && mapPixels >= kSplitThresholdPixels,
                   [&](int, std::size_t begin, std::size_t end) {
                       for (std::size_t y = begin; y < end; ++y)
                       {
                           unsigned char* out = view.GetData() + y * rowBytes;
                           const long long blockRow = static_cast<long long>(firstBlockY) + area.y + y;
                           if (copy != nullptr)
                               CopyKeptRow(*copy, source, blockRow, area.x, area.width, out);
                           else
                               RenderComputedRow(source, blockRow, area.x, area.width, out);
                       }
                   });
    return view;
}

void c_ReducedViews::MapChanged(const c_PixelRect& changed)
{
    for (c_Kept& kept : m_Kept)
        if (kept.built)
            kept.stale = kept.stale.Union(changed);
}

const wxImage& c_ReducedViews::CurrentCopy(const wxImage& map, int blockSide)
{
    c_Kept& kept = m_Kept[KeptIndex(blockSide)];
    const wxImage& picture = kept.copy.Picture();
    const bool sameMap = kept.built && picture.IsOk()
                         && picture.GetWidth() == (map.GetWidth() + blockSide - 1) / blockSide
                         && picture.GetHeight() == (map.GetHeight() + blockSide - 1) / blockSide;
    if (!sameMap)
    {
        kept.copy.Build(map, blockSide);
        kept.built = true;
    }
    else if (!kept.stale.IsEmpty())
    {
        kept.copy.Update(map, kept.stale);
    }
    kept.stale = {};
    return kept.copy.Picture();
}

std::size_t c_ReducedViews::HeldBytes() const
{
    std::size_t bytes = 0;
    for (const c_Kept& kept : m_Kept)
        if (kept.copy.Picture().IsOk())
            bytes += std::size_t(kept.copy.Picture().GetWidth()) * kept.copy.Picture().GetHeight() * kRgbChannels;
    return bytes;
}
