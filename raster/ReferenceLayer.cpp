#include "raster/ReferenceLayer.h"

#include "raster/RgbPixel.h"

#include <algorithm>
#include <cmath>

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
        const double at = std::floor((mapCoordinate(viewStart + i) - placedStart) * scale);
        if (at >= 0 && at < pictureSize)
            samples[std::size_t(i)] = static_cast<int>(at);
    }
    return samples;
}
}

c_ReferenceSamples SampleReference(const c_ReferenceLayer& layer, const c_ViewCells& cells, const wxRect& area)
{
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
    const int picture = placement.above ? weight : 256 - weight;
    return (picture * std::clamp(percent, 0, 100) + 50) / 100;
}

// Where the picture does not reach, the map shows as it is.
void BlendReferenceRow(unsigned char* viewRow, const unsigned char* pictureRow, const std::vector<int>& columns,
                       int pictureWeight)
{
    const int mapWeight = 256 - pictureWeight;
    const std::size_t width = columns.size();
    for (std::size_t i = 0; i < width; ++i)
    {
        const int column = columns[i];
        if (column < 0)
            continue;
        unsigned char* out = viewRow + i * kRgbChannels;
        const unsigned char* in = pictureRow + std::size_t(column) * kRgbChannels;
        for (int channel = 0; channel < kRgbChannels; ++channel)
            out[channel] = static_cast<unsigned char>((out[channel] * mapWeight + in[channel] * pictureWeight + 128) >> 8);
    }
}
