/*
 * Draws a map at a reduced scale, one view pixel for each square block of map pixels. Render has
 * two ways to fill its rows: for sides of 8 and more they are cut from a kept copy that
 * CurrentCopy first brings up to date, for sides of 2 and 4 they are worked out straight from the
 * map. MapChanged only notes what went stale; the work waits until a copy is next shown. Rows do
 * not depend on one another, so two threads can share them.
 */
#include "raster/ReducedViews.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"
#include "raster/ViewRenderer.h"
#include "base/TwoHalves.h"
#include "raster/ZoomLevel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Blocks smaller than the kept ones are worked out from the map.
constexpr int kLargestComputedSide = c_ReducedViews::kSmallestKeptSide / 2;
// Room for 4 x 4 = 16 colours, the case where no two pixels of a block agree.
constexpr int kComputedBlockPixels = kLargestComputedSide * kLargestComputedSide;

// Sides 8, 16 and 32 give 0, 1 and 2, the order of m_Kept.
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
    // Colours stand in the order they were met, and only a greater count takes over, so a tie goes
    // to the first: A B B A gives A.
    for (int i = 1; i < distinct; ++i)
        if (counts[i] > counts[best])
            best = i;
    return colours[best];
}

// Copying allows any alignment. The bytes not filled stay zero, so two loads of the same size can
// be compared whole; Bytes may be 8 at most.
template <int Bytes>
std::uint64_t Load(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    std::memcpy(&value, bytes, Bytes);
    return value;
}

// Most blocks of a biome map are one colour: that is found by comparing
// each row's bytes with the first row's, and the first row's with itself
// shifted by a pixel, a few words at a time.
template <int Side>
bool IsOneColour(const unsigned char* first, std::size_t rowBytes)
{
    // For Side 4 a row is 12 bytes, compared as 8 and 4, and the shifted part 9, compared as 8 and
    // 1. Two loads reach 16 bytes, so Side can be 5 at most.
    constexpr int kRowBytes = Side * kRgbChannels;
    constexpr int kShiftedBytes = kRowBytes - kRgbChannels;
    if constexpr (kShiftedBytes <= 8)
    {
        if (Load<kShiftedBytes>(first) != Load<kShiftedBytes>(first + kRgbChannels))
            return false;
    }
    else if (Load<8>(first) != Load<8>(first + kRgbChannels)
             || Load<kShiftedBytes - 8>(first + 8) != Load<kShiftedBytes - 8>(first + kRgbChannels + 8))
    {
        return false;
    }
    // The first row is known to be one colour by now, so a row equal to it is too.
    for (int row = 1; row < Side; ++row)
    {
        const unsigned char* next = first + row * rowBytes;
        if constexpr (kRowBytes <= 8)
        {
            if (Load<kRowBytes>(next) != Load<kRowBytes>(first))
                return false;
        }
        else if (Load<8>(next) != Load<8>(first) || Load<kRowBytes - 8>(next + 8) != Load<kRowBytes - 8>(first + 8))
        {
            return false;
        }
    }
    return true;
}

// A whole 2 x 2 block, pixels a b over c d: a colour met twice wins, and of
// two such the first.
std::uint32_t MostCommonOfTwo(const c_Source& source, int left, int top)
{
    const unsigned char* first = source.Pixel(left, top);
    const std::size_t rowBytes = std::size_t(source.width) * kRgbChannels;
    const std::uint32_t a = PackedColour(first);
    const std::uint32_t b = PackedColour(first + kRgbChannels);
    const std::uint32_t c = PackedColour(first + rowBytes);
    const std::uint32_t d = PackedColour(first + rowBytes + kRgbChannels);
    // Two equal pixels over two others that are equal make a tie, which a wins; when b, c and d
    // agree against a, b wins below.
    if (a == b || a == c || a == d)
        return a;
    if (b == c || b == d)
        return b;
    if (c == d)
        return c;
    return a;
}

std::uint32_t MostCommonOfFour(const c_Source& source, int left, int top)
{
    const unsigned char* first = source.Pixel(left, top);
    if (IsOneColour<4>(first, std::size_t(source.width) * kRgbChannels))
        return PackedColour(first);
    return MostCommonOf(source, left, top, 4, 4);
}

void RenderComputedRow(const c_Source& source, long long blockRow, int firstViewX, int width, unsigned char* out)
{
    // Rounded up, so that a cut block at the edge counts: 10 pixels at side 4 are 3 blocks, the
    // last 2 pixels wide.
    const long long blocksAcross = (source.width + source.side - 1) / source.side;
    const long long blocksDown = (source.height + source.side - 1) / source.side;
    if (blockRow < 0 || blockRow >= blocksDown)
    {
        FillBackground(out, width, source.background);
        return;
    }
    const int top = static_cast<int>(blockRow) * source.side;
    const int rows = std::min(source.side, source.height - top);
    // Whole blocks take the quick way; blocks cut by the map's edge and
    // the background beyond it are done one by one.
    const long long firstBlock = source.firstBlockX + firstViewX;
    // A row of blocks cut by the bottom edge has no whole block, as the quick ways read all of a
    // block's rows.
    const long long wholeAcross = rows == source.side ? source.width / source.side : 0;
    // With firstBlock -3, 5 whole blocks and a width of 10, view columns 3 to 7 are whole. The
    // lower limit of wholeEnd keeps the range from turning round when the map lies off to one
    // side.
    const int wholeBegin = static_cast<int>(std::clamp<long long>(-firstBlock, 0, width));
    const int wholeEnd = static_cast<int>(std::clamp<long long>(wholeAcross - firstBlock, wholeBegin, width));
    for (int x = 0; x < width; ++x)
    {
        unsigned char* pixel = out + std::size_t(x) * kRgbChannels;
        const long long block = firstBlock + x;
        const int left = static_cast<int>(block) * source.side;
        // Sides from 8 up come from the copies, so a side other than 2 is 4 here.
        if (x >= wholeBegin && x < wholeEnd)
            PutColour(pixel, source.side == 2 ? MostCommonOfTwo(source, left, top)
                                              : MostCommonOfFour(source, left, top));
        else if (block < 0 || block >= blocksAcross)
            std::memcpy(pixel, source.background, kRgbChannels);
        else
            PutColour(pixel, MostCommonOf(source, left, top, std::min(source.side, source.width - left), rows));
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
    // With firstBlock -2, a copy 5 wide and a width of 10, begin is 2 and end 7: 2 pixels of
    // background, 5 copied, 3 of background. With the map out of sight to one side, begin equals
    // end and nothing is copied.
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
    wxImage view = NewViewImage(area);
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
    // Fetched before the threads start, as this may build or update the copy; the threads then
    // only read it.
    const wxImage* copy = source.side >= kSmallestKeptSide ? &CurrentCopy(map, source.side) : nullptr;
    const std::size_t rowBytes = std::size_t(area.width) * kRgbChannels;
    // The map pixels to be read, not the view's: 1000 x 500 view pixels at side 4 stand for
    // 8,000,000.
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
    // A copy not built yet needs no note, as it will be built from the map as it is then. Changes
    // far apart join into one rectangle, with all that lies between.
    for (c_Kept& kept : m_Kept)
        if (kept.built)
            kept.stale = kept.stale.Union(changed);
}

const wxImage& c_ReducedViews::CurrentCopy(const wxImage& map, int blockSide)
{
    c_Kept& kept = m_Kept[KeptIndex(blockSide)];
    const wxImage& picture = kept.copy.Picture();
    // Only the size tells one map from another here: a different map of the same size must be
    // announced through MapChanged. A copy whose picture is not valid is built anew at the next
    // call.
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
    // Cleared after a build too, which has taken in every earlier change.
    kept.stale = {};
    return kept.copy.Picture();
}

std::size_t c_ReducedViews::HeldBytes() const
{
    // At side 8, the copy of an 8192 x 8192 map counts as 1024 x 1024 x 3 bytes, or 3 MiB.
    std::size_t bytes = 0;
    for (const c_Kept& kept : m_Kept)
        if (kept.copy.Picture().IsOk())
            bytes += std::size_t(kept.copy.Picture().GetWidth()) * kept.copy.Picture().GetHeight() * kRgbChannels;
    return bytes;
}
