/*
 * Lays a reference picture over or under a view of the map. SampleReference works out once for
 * each view column and row which picture pixel it shows, and BlendReferenceRow then mixes one row
 * by those columns and a weight such as PictureWeight derives from the placement.
 */
#include "raster/ReferenceLayer.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

c_ReferencePlacement c_ReferencePlacement::Fitting(int mapWidth, int mapHeight)
{
    c_ReferencePlacement placement;
    placement.width = mapWidth;
    placement.height = mapHeight;
    return placement;
}

namespace
{
// Nearest picture pixel to the middle of each view pixel.
template <class MapCoordinate>
std::vector<int> Samples(int viewStart, int count, double placedStart, double placedSize, int pictureSize,
                         MapCoordinate mapCoordinate)
{
    std::vector<int> samples(static_cast<std::size_t>(std::max(count, 0)), -1);
    const double scale = pictureSize / placedSize;
    for (int i = 0; i < count; ++i)
    {
        // A picture 200 wide over 100 map pixels from 10 has scale 2, so map coordinate 12.5 shows
        // column 5. Rounding down, not towards zero, keeps -0.5 outside the picture rather than in
        // column 0.
        const double at = std::floor((mapCoordinate(viewStart + i) - placedStart) * scale);
        if (at >= 0 && at < pictureSize)
            samples[std::size_t(i)] = static_cast<int>(at);
    }
    return samples;
}
}

c_ReferenceSamples SampleReference(const c_ReferenceLayer& layer, const c_ViewCells& cells, const wxRect& area)
{
    // A layer that is not shown gives empty lists, not lists of -1. Past this point the placed
    // size is above zero, which Samples needs to divide by it.
    if (!layer.IsShown())
        return {};
    const c_ReferencePlacement& at = layer.placement;
    return {Samples(area.x, area.width, at.x, at.width, layer.picture.GetWidth(),
                    [&cells](int view) { return cells.MapX(view); }),
            Samples(area.y, area.height, at.y, at.height, layer.picture.GetHeight(),
                    [&cells](int view) { return cells.MapY(view); })};
}

int PictureWeight(const c_ReferencePlacement& placement, int percent)
{
    const int weight = (std::clamp(placement.opacity, 0, 100) * 256 + 50) / 100;
    // Below the map, opacity is the map's: 70 gives the map 179 and the picture 77, which percent
    // 50 then cuts to 39.
    const int picture = placement.above ? weight : 256 - weight;
    return (picture * std::clamp(percent, 0, 100) + 50) / 100;
}

// Where the picture does not reach, the map shows as it is. The samples
// rise along the row, so the picture covers one stretch of it: its pixels
// are gathered first, and the stretch blended in one plain loop that the
// compiler turns into vector instructions.
void BlendReferenceRow(unsigned char* viewRow, const unsigned char* pictureRow, const std::vector<int>& columns,
                       int pictureWeight)
{
    const auto covered = [](int column) { return column >= 0; };
    const auto first = std::find_if(columns.begin(), columns.end(), covered);
    const auto end = std::find_if_not(first, columns.end(), covered);
    const std::size_t begin = std::size_t(first - columns.begin());
    const std::size_t bytes = std::size_t(end - first) * kRgbChannels;
    // One buffer a thread, which keeps its memory from row to row.
    thread_local std::vector<unsigned char> gathered;
    gathered.resize(bytes);
    unsigned char* to = gathered.data();
    for (auto column = first; column != end; ++column, to += kRgbChannels)
        std::memcpy(to, pictureRow + std::size_t(*column) * kRgbChannels, kRgbChannels);
    const unsigned mapWeight = 256u - unsigned(pictureWeight);
    const unsigned weight = unsigned(pictureWeight);
    unsigned char* out = viewRow + begin * kRgbChannels;
    const unsigned char* in = gathered.data();
    // The weights add up to 256, so the sum never exceeds 65408 and fits a byte after the shift. A
    // view byte of 100 and a picture byte of 200 at weight 64 give 125; weight 0 leaves the view
    // as it is.
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>((out[i] * mapWeight + in[i] * weight + 128u) >> 8);
}
