#pragma once

#include "check/MapCheck.h"
#include "palette/StartupPalette.h"
#include "raster/PackedColour.h"

#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// Maps for the checker's tests, and what the checker must find in them,
// worked out the plain way: the whole map in memory, regions by flood fill.

constexpr std::uint32_t kForest = 0x004000;     // PackColour(0, 64, 0)
constexpr std::uint32_t kSnow = 0xFFFFFF;
constexpr std::uint32_t kDesert = 0x77E4FF;     // PackColour(255, 228, 119)
constexpr std::uint32_t kOffPalette = 0x030201; // PackColour(1, 2, 3)

struct c_TestMap
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// Forest, with a patch of speckled noise at (left, top): blocks of one to
// three pixels of Forest, Snow, Desert, black and an off-palette colour, so
// that there are many small regions and many touching pairs.
inline c_TestMap SpeckledMap(std::uint32_t width, std::uint32_t height, std::uint32_t left, std::uint32_t top,
                             std::uint32_t patchWidth, std::uint32_t patchHeight, unsigned seed)
{
    const std::uint32_t colours[] = {kForest, kSnow, kDesert, kPackedBlack, kOffPalette};
    std::mt19937 random(seed);
    c_TestMap map{width, height, std::vector<std::uint32_t>(std::size_t(width) * height, kForest)};
    for (std::uint32_t y = top; y < top + patchHeight; ++y)
        for (std::uint32_t x = left; x < left + patchWidth;)
        {
            const std::uint32_t colour = colours[random() % 5];
            const std::uint32_t length = std::min<std::uint32_t>(1 + random() % 3, left + patchWidth - x);
            std::fill_n(map.pixels.begin() + std::size_t(y) * width + x, length, colour);
            x += length;
        }
    return map;
}

struct c_Expected
{
    std::uint64_t smallRegions = 0;
    std::vector<c_MapPosition> smallRegionsAt;
    std::uint64_t touching = 0;
    std::vector<c_MapPosition> touchingAt;
};

inline bool operator==(const c_MapPosition& a, const c_MapPosition& b)
{
    return a.x == b.x && a.y == b.y;
}

// Regions under smallest pixels (not counting black ones when asked), and
// pixel pairs of first and second side by side, each at its lower or right
// pixel.
inline c_Expected ExpectedProblems(const c_TestMap& map, std::uint64_t smallest, bool ignoreBlack,
                                   std::uint32_t first, std::uint32_t second)
{
    c_Expected expected;
    std::vector<bool> seen(map.pixels.size(), false);
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < map.pixels.size(); ++start)
    {
        if (seen[start])
            continue;
        const std::uint32_t colour = map.pixels[start];
        std::uint64_t size = 0;
        stack.assign(1, start);
        seen[start] = true;
        while (!stack.empty())
        {
            const std::size_t at = stack.back();
            stack.pop_back();
            ++size;
            const std::uint32_t x = at % map.width, y = at / map.width;
            const std::size_t neighbours[] = {x > 0 ? at - 1 : at, x + 1 < map.width ? at + 1 : at,
                                              y > 0 ? at - map.width : at, y + 1 < map.height ? at + map.width : at};
            for (const std::size_t next : neighbours)
                if (!seen[next] && map.pixels[next] == colour)
                {
                    seen[next] = true;
                    stack.push_back(next);
                }
        }
        if (size < smallest && !(ignoreBlack && colour == kPackedBlack))
        {
            ++expected.smallRegions;
            if (expected.smallRegionsAt.size() < c_MapProblem::kPositionsShown)
                expected.smallRegionsAt.push_back(
                    {static_cast<std::uint32_t>(start % map.width), static_cast<std::uint32_t>(start / map.width)});
        }
    }
    auto forbidden = [&](std::uint32_t a, std::uint32_t b) {
        return (a == first && b == second) || (a == second && b == first);
    };
    for (std::uint32_t y = 0; y < map.height; ++y)
        for (std::uint32_t x = 0; x < map.width; ++x)
        {
            const int found = (x > 0 && forbidden(map.At(x - 1, y), map.At(x, y)))
                + (y > 0 && forbidden(map.At(x, y - 1), map.At(x, y)));
            // Two pairs at one pixel count twice, but it is listed once.
            expected.touching += found;
            if (found > 0 && expected.touchingAt.size() < c_MapProblem::kPositionsShown)
                expected.touchingAt.push_back({x, y});
        }
    return expected;
}

// What ExpectedProblems finds in SpeckledMap(any width, any height, left,
// top, patchWidth, patchHeight, seed), worked out on the patch alone with a
// ring of Forest around it, as the same draws speckle it. The patch must
// lie inside the map, and smallest be under the ring's size: then outside
// the patch there is one Forest region, never small, in both maps, and the
// regions and pairs inside are the same, found in the same row order.
inline c_Expected ExpectedProblemsOfPatch(std::uint32_t left, std::uint32_t top, std::uint32_t patchWidth,
                                          std::uint32_t patchHeight, unsigned seed, std::uint64_t smallest,
                                          bool ignoreBlack, std::uint32_t first, std::uint32_t second)
{
    const c_TestMap ringed = SpeckledMap(patchWidth + 2, patchHeight + 2, 1, 1, patchWidth, patchHeight, seed);
    c_Expected expected = ExpectedProblems(ringed, smallest, ignoreBlack, first, second);
    for (std::vector<c_MapPosition>* positions : {&expected.smallRegionsAt, &expected.touchingAt})
        for (c_MapPosition& position : *positions)
        {
            position.x += left - 1;
            position.y += top - 1;
        }
    return expected;
}

inline wxImage ImageOf(const c_TestMap& map)
{
    wxImage image(static_cast<int>(map.width), static_cast<int>(map.height), false);
    unsigned char* data = image.GetData();
    for (const std::uint32_t colour : map.pixels)
    {
        *data++ = RedOf(colour);
        *data++ = GreenOf(colour);
        *data++ = BlueOf(colour);
    }
    return image;
}

// The built-in palette and rules asking for regions of at least smallest
// pixels and for Snow never to touch Desert.
inline c_CheckSettings TestSettings(std::uint64_t smallest, bool ignoreUnpainted)
{
    c_CheckSettings settings;
    settings.palette.AddEntry("Forest", 0, 64, 0);
    settings.palette.AddEntry("Desert", 255, 228, 119);
    settings.palette.AddEntry("Wasteland", 255, 168, 0);
    settings.palette.AddEntry("Snow", 255, 255, 255);
    settings.palette.AddEntry("Burnt", 186, 0, 255);
    settings.rules.smallestRegion = smallest;
    settings.rules.smallestRegionIgnoresUnpainted = ignoreUnpainted;
    settings.neverTouching.push_back({kSnow, kDesert, "Snow touches Desert"});
    return settings;
}

inline const c_MapProblem* FindProblem(const c_MapCheck& check, c_ProblemKind kind)
{
    for (const c_MapProblem& problem : check.problems)
        if (problem.kind == kind)
            return &problem;
    return nullptr;
}
