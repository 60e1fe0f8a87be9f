#pragma once

#include "raster/PackedColour.h"

#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

inline std::uint32_t PackedColourAt(const wxImage& image, int x, int y)
{
    return PackedColour(image.GetData() + (std::size_t(y) * image.GetWidth() + x) * 3);
}

// The most common colour of a square block (cut off at the map's edges),
// tallied pixel by pixel in row order; on a tie the colour met first. The
// slow, plain answer that the program's reduced pictures are held to.
inline std::uint32_t MostCommonOfBlock(const wxImage& map, int left, int top, int side)
{
    // The image's accessors are calls into the library, too slow for the
    // millions of pixels a test reads.
    const unsigned char* data = map.GetData();
    const std::size_t width = static_cast<std::size_t>(map.GetWidth());
    const int right = std::min(left + side, map.GetWidth());
    const int bottom = std::min(top + side, map.GetHeight());
    std::vector<std::pair<std::uint32_t, int>> counts;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const std::uint32_t colour = PackedColour(data + (std::size_t(y) * width + x) * 3);
            auto found = std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.first == colour; });
            if (found == counts.end())
                counts.emplace_back(colour, 1);
            else
                ++found->second;
        }
    auto best = counts.begin();
    for (auto c = counts.begin(); c != counts.end(); ++c)
        if (c->second > best->second)
            best = c;
    return best->first;
}
