#pragma once

#include "unit/MapCheckFixture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Pairs of map versions for the comparison's tests, and what a comparison
// must find in them, worked out the plain way: both maps whole in memory,
// names by a search of the palette, areas by flood fill.

// A biome as a name: the palette entry first holding the colour,
// "Unpainted" for black, else "Off palette".
inline std::string ExpectedBiome(const c_Palette& palette, std::uint32_t colour)
{
    if (colour == kPackedBlack)
        return "Unpainted";
    for (const c_PaletteEntry& entry : palette.entries)
        if (PackedColourOf(entry.colour) == colour)
            return std::string(entry.name.utf8_str());
    return "Off palette";
}

struct c_ExpectedArea
{
    std::uint64_t pixels = 0;
    std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint64_t firstPixel = 0;
    std::string from, to;
};

struct c_ExpectedDiff
{
    std::uint64_t changed = 0;
    // (pixels, from, to), sorted as the report lists them.
    std::vector<std::pair<std::uint64_t, std::pair<int, int>>> changes;
    std::vector<c_ExpectedArea> areas;
};

// Biome order for ties: palette order, then Unpainted, then Off palette.
inline int BiomeRank(const c_Palette& palette, std::uint32_t colour)
{
    if (colour == kPackedBlack)
        return static_cast<int>(palette.entries.size());
    for (std::size_t i = 0; i < palette.entries.size(); ++i)
        if (PackedColourOf(palette.entries[i].colour) == colour)
            return static_cast<int>(i);
    return static_cast<int>(palette.entries.size()) + 1;
}

inline std::string NameOfRank(const c_Palette& palette, int rank)
{
    const int entries = static_cast<int>(palette.entries.size());
    return rank < entries ? std::string(palette.entries[rank].name.utf8_str())
                          : rank == entries ? "Unpainted" : "Off palette";
}

inline c_ExpectedDiff ExpectedDiff(const c_TestMap& before, const c_TestMap& after, const c_Palette& palette)
{
    c_ExpectedDiff expected;
    const std::size_t pixels = before.pixels.size();
    std::map<std::pair<int, int>, std::uint64_t> pairs;
    std::vector<std::pair<int, int>> pairOf(pixels);
    std::vector<bool> changed(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
    {
        changed[i] = before.pixels[i] != after.pixels[i];
        if (!changed[i])
            continue;
        pairOf[i] = {BiomeRank(palette, before.pixels[i]), BiomeRank(palette, after.pixels[i])};
        ++pairs[pairOf[i]];
        ++expected.changed;
    }
    for (const auto& [pair, count] : pairs)
        expected.changes.push_back({count, pair});
    std::stable_sort(expected.changes.begin(), expected.changes.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<bool> seen(pixels);
    std::vector<std::size_t> stack;
    const std::uint32_t width = before.width;
    for (std::size_t start = 0; start < pixels; ++start)
    {
        if (!changed[start] || seen[start])
            continue;
        c_ExpectedArea area{0, width, before.height, 0, 0, start, "", ""};
        std::map<std::pair<int, int>, std::uint64_t> tally;
        stack.assign(1, start);
        seen[start] = true;
        while (!stack.empty())
        {
            const std::size_t at = stack.back();
            stack.pop_back();
            const std::uint32_t x = at % width, y = at / width;
            ++area.pixels;
            ++tally[pairOf[at]];
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
            const std::size_t neighbours[] = {x > 0 ? at - 1 : at, x + 1 < width ? at + 1 : at,
                                              y > 0 ? at - width : at, y + 1 < before.height ? at + width : at};
            for (const std::size_t next : neighbours)
                if (changed[next] && !seen[next])
                {
                    seen[next] = true;
                    stack.push_back(next);
                }
        }
        // The map's iteration is in (from, to) order, so the first largest
        // count is the tie's winner.
        std::pair<int, int> main;
        std::uint64_t mainCount = 0;
        for (const auto& [pair, count] : tally)
            if (count > mainCount)
            {
                main = pair;
                mainCount = count;
            }
        area.from = NameOfRank(palette, main.first);
        area.to = NameOfRank(palette, main.second);
        expected.areas.push_back(area);
    }
    std::stable_sort(expected.areas.begin(), expected.areas.end(),
                     [](const c_ExpectedArea& a, const c_ExpectedArea& b) { return a.pixels > b.pixels; });
    return expected;
}

// The colours random maps are made of: three of the built-in palette's,
// black and two off-palette colours.
constexpr std::uint32_t kOtherOffPalette = 0x0A0B0C;
constexpr std::uint32_t kTestColours[] = {kForest, kSnow, kDesert, kPackedBlack, kOffPalette, kOtherOffPalette};

// A map of rectangles of random colours over random noise.
inline c_TestMap RandomBlocksMap(std::uint32_t width, std::uint32_t height, std::mt19937& random)
{
    c_TestMap map{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    for (std::uint32_t& pixel : map.pixels)
        pixel = kTestColours[random() % 6];
    for (int block = 0; block < 12; ++block)
    {
        const std::uint32_t left = random() % width, top = random() % height;
        const std::uint32_t right = std::min<std::uint32_t>(width, left + 1 + random() % (width / 2 + 1));
        const std::uint32_t bottom = std::min<std::uint32_t>(height, top + 1 + random() % (height / 2 + 1));
        const std::uint32_t colour = kTestColours[random() % 6];
        for (std::uint32_t y = top; y < bottom; ++y)
        {
            const auto row = map.pixels.begin() + std::size_t(y) * width;
            std::fill(row + left, row + right, colour);
        }
    }
    return map;
}

// Another version of the map: single pixels changed with the chance given
// in thousandths, then a few strokes of a random colour (rectangles and
// lines, some reaching the edges).
inline c_TestMap ChangedVersion(const c_TestMap& map, unsigned noisePerThousand, int strokes, std::mt19937& random)
{
    c_TestMap changed = map;
    for (std::uint32_t& pixel : changed.pixels)
        if (random() % 1000 < noisePerThousand)
            pixel = kTestColours[random() % 6];
    for (int stroke = 0; stroke < strokes; ++stroke)
    {
        const std::uint32_t colour = kTestColours[random() % 6];
        const std::uint32_t left = random() % map.width, top = random() % map.height;
        const std::uint32_t right = std::min(map.width, left + 1 + static_cast<std::uint32_t>(random() % 9));
        const std::uint32_t bottom = std::min(map.height, top + 1 + static_cast<std::uint32_t>(random() % 9));
        for (std::uint32_t y = top; y < bottom; ++y)
            for (std::uint32_t x = left; x < right; ++x)
                changed.pixels[std::size_t(y) * map.width + x] = colour;
    }
    return changed;
}
