/*
 * Recolours the off-palette pixels of an image in passes that share one list of changes.
 * SettleShifted paints those close to a single target and marks the rest pending, SettleByWaves
 * paints inward from settled neighbours, and SnapOffPalettePixels gives what is left the nearest
 * target before handing the list to RecolourEachPixel. The order matters, because the waves read
 * the colours already painted into the image. A pixel is listed at most once, with its original
 * colour.
 */
#include "palette/NeighbourSnap.h"

#include "palette/PaletteMatch.h"
#include "raster/ColourIndex.h"
#include "raster/ColourRuns.h"
#include "raster/PackedColour.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kShiftedBy = 8;

int DistanceSquared(std::uint32_t a, std::uint32_t b)
{
    const int red = RedOf(a) - RedOf(b), green = GreenOf(a) - GreenOf(b), blue = BlueOf(a) - BlueOf(b);
    return red * red + green * green + blue * blue;
}

bool Within(std::uint32_t a, std::uint32_t b, int limit)
{
    return std::abs(RedOf(a) - RedOf(b)) <= limit && std::abs(GreenOf(a) - GreenOf(b)) <= limit
        && std::abs(BlueOf(a) - BlueOf(b)) <= limit;
}

// The colours a pixel may take, in the order ties go: the palette's, each
// once, then black.
class c_Targets
{
public:
    explicit c_Targets(const c_Palette& palette) : m_Match(palette)
    {
        for (std::size_t i = 0; i < palette.entries.size(); ++i)
        {
            const std::uint32_t colour = m_Match.ColourOf(static_cast<int>(i));
            if (std::find(m_Colours.begin(), m_Colours.end(), colour) == m_Colours.end())
                m_Colours.push_back(colour);
        }
        // Black comes last unless the palette lists it, when it keeps that place. Either way the
        // list is never empty, so Nearest can dereference its result.
        if (std::find(m_Colours.begin(), m_Colours.end(), kPackedBlack) == m_Colours.end())
            m_Colours.push_back(kPackedBlack);
    }

    bool IsTarget(std::uint32_t colour) const { return !m_Match.IsOffPalette(colour); }

    // Rule 1: the one target within reach, or none.
    bool Shifted(std::uint32_t colour, std::uint32_t& target) const
    {
        // Counts the matches instead of stopping at the first, since two make the choice unclear.
        // With the targets (0, 64, 0) and black, (8, 60, 5) matches only the first and takes it.
        // The caller must ignore 'target' when the result is false, as it may have been written.
        int found = 0;
        for (const std::uint32_t candidate : m_Colours)
            if (Within(colour, candidate, kShiftedBy))
            {
                target = candidate;
                ++found;
            }
        return found == 1;
    }

    std::uint32_t Nearest(std::uint32_t colour) const
    {
        // Of equally near colours min_element returns the first, which keeps the tie order of
        // m_Colours.
        return *std::min_element(m_Colours.begin(), m_Colours.end(), [colour](std::uint32_t a, std::uint32_t b) {
            return DistanceSquared(colour, a) < DistanceSquared(colour, b);
        });
    }

    // The position in tie order; the lower rank wins in FromNeighbours.
    int Rank(std::uint32_t colour) const
    {
        return static_cast<int>(std::find(m_Colours.begin(), m_Colours.end(), colour) - m_Colours.begin());
    }

private:
    c_PaletteMatch m_Match;
    std::vector<std::uint32_t> m_Colours;
};

// An off-palette pixel, by its number in row order, with the colour it had before any change.
struct c_Pending
{
    std::uint32_t pixel;
    std::uint32_t colour;
};

std::uint32_t ColourAt(const unsigned char* pixels, std::size_t pixel)
{
    return PackedColour(pixels + 3 * pixel);
}

// Rule 2 for one pixel: false when no neighbour is settled yet.
bool FromNeighbours(const wxImage& image, const c_Targets& targets, const std::vector<bool>& pending,
                    const c_Pending& pixel, std::uint32_t& chosen)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    // In an image 5 wide, pixel 7 lies at x = 2, y = 1.
    const int x = static_cast<int>(pixel.pixel % width), y = static_cast<int>(pixel.pixel / width);
    // Eight places are enough: a pixel has at most eight neighbours, so at most eight distinct
    // colours.
    std::uint32_t colours[8];
    int counts[8];
    int distinct = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            const std::size_t at = std::size_t(ny) * width + nx;
            const std::uint32_t colour = ColourAt(image.GetData(), at);
            // A pending neighbour still holds its off-palette colour, which must not spread.
            if (pending[at] || !targets.IsTarget(colour))
                continue;
            const int known = static_cast<int>(std::find(colours, colours + distinct, colour) - colours);
            if (known == distinct)
            {
                colours[distinct] = colour;
                counts[distinct++] = 0;
            }
            ++counts[known];
        }
    if (distinct == 0)
        return false;
    int best = 0;
    for (int i = 1; i < distinct; ++i)
    {
        // Distance decides first, then the count, then the rank. A grey of 128 in each channel
        // with five black neighbours and three white ones takes white, as 48387 is less than
        // 49152.
        const int a = DistanceSquared(pixel.colour, colours[i]), b = DistanceSquared(pixel.colour, colours[best]);
        const bool moreCommon = counts[i] > counts[best];
        const bool earlier = counts[i] == counts[best] && targets.Rank(colours[i]) < targets.Rank(colours[best]);
        if (a < b || (a == b && (moreCommon || earlier)))
            best = i;
    }
    chosen = colours[best];
    return true;
}

void Paint(wxImage& image, const c_PixelChange& change)
{
    unsigned char* at = image.GetData() + 3 * std::size_t(change.pixel);
    at[0] = RedOf(change.after);
    at[1] = GreenOf(change.after);
    at[2] = BlueOf(change.after);
}

std::vector<c_Pending> FindOffPalettePixels(const wxImage& image, const c_Targets& targets)
{
    std::vector<c_Pending> found;
    c_ColourIndex seen;
    std::vector<bool> offPalette;
    const std::size_t count = std::size_t(image.GetWidth()) * image.GetHeight();
    ForEachColourRun(image.GetData(), count, [&](std::uint32_t colour, std::size_t first, std::size_t length) {
        bool added = false;
        // Each distinct colour is checked against the palette once. The flag is appended when a
        // colour is new, so this relies on the index numbering colours from 0 in order of first
        // appearance.
        const std::size_t number = seen.Find(colour, added);
        if (added)
            offPalette.push_back(!targets.IsTarget(colour));
        if (offPalette[number])
            for (std::size_t i = 0; i < length; ++i)
                found.push_back({static_cast<std::uint32_t>(first + i), colour});
    });
    return found;
}

// Off-palette pixels near one palette colour take it at once; the others
// are left unsettled and marked pending.
void SettleShifted(wxImage& image, const c_Targets& targets, std::vector<bool>& pending,
                   std::vector<c_PixelChange>& changes, std::vector<c_Pending>& unsettled)
{
    // The list is complete before anything is painted. Shifted pixels are never marked pending, so
    // the first wave can already use them as neighbours.
    for (const c_Pending& pixel : FindOffPalettePixels(image, targets))
    {
        std::uint32_t target = 0;
        if (targets.Shifted(pixel.colour, target))
            changes.push_back({pixel.pixel, pixel.colour, target});
        else
        {
            pending[pixel.pixel] = true;
            unsettled.push_back(pixel);
        }
    }
    // The shifted colours are settled before any pixel looks at them.
    for (const c_PixelChange& change : changes)
        Paint(image, change);
}

// Each wave looks only at what earlier waves settled, so the result does
// not depend on the order pixels are visited in. What no wave reaches
// stays in 'unsettled'.
void SettleByWaves(wxImage& image, const c_Targets& targets, std::vector<bool>& pending,
                   std::vector<c_PixelChange>& changes, std::vector<c_Pending>& unsettled)
{
    std::vector<c_PixelChange> wave;
    // A band five pixels wide between two settled areas takes three waves: its outer columns, the
    // next two, then the middle one. Each round either shortens 'unsettled' or returns, so the
    // loop ends.
    while (!unsettled.empty())
    {
        wave.clear();
        std::vector<c_Pending> still;
        for (const c_Pending& pixel : unsettled)
        {
            std::uint32_t chosen = 0;
            if (FromNeighbours(image, targets, pending, pixel, chosen))
                wave.push_back({pixel.pixel, pixel.colour, chosen});
            else
                still.push_back(pixel);
        }
        // Nothing was painted, so another round would find the same neighbours and never finish.
        if (wave.empty())
            return;
        // Painting waits until the whole wave is chosen; otherwise a pixel could copy a neighbour
        // settled in the same wave.
        for (const c_PixelChange& change : wave)
        {
            pending[change.pixel] = false;
            Paint(image, change);
        }
        changes.insert(changes.end(), wave.begin(), wave.end());
        unsettled.swap(still);
    }
}
}

c_Recolouring SnapOffPalettePixels(wxImage& image, const c_Palette& palette, const RecordAllowance& allowance)
{
    // Pixel numbers are stored in 32 bits, so a larger image is left unchanged, as is an invalid
    // one.
    if (!image.IsOk() || std::uint64_t(image.GetWidth()) * image.GetHeight() > UINT32_MAX)
        return {};
    const c_Targets targets(palette);
    std::vector<c_PixelChange> changes;
    std::vector<bool> pending(std::size_t(image.GetWidth()) * image.GetHeight(), false);
    std::vector<c_Pending> unsettled;
    SettleShifted(image, targets, pending, changes, unsettled);
    SettleByWaves(image, targets, pending, changes, unsettled);
    // Pixels are left over only when the image held no target colour and no shifted one, since
    // waves spread to every pixel from a single settled one.
    for (const c_Pending& pixel : unsettled)
        changes.push_back({pixel.pixel, pixel.colour, targets.Nearest(pixel.colour)});
    return RecolourEachPixel(image, std::move(changes), allowance);
}
