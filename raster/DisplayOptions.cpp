#include "raster/DisplayOptions.h"

#include "raster/RgbPixel.h"

#include <climits>
#include <cstring>

// A view row that shows the same cells and the same picture row as the one
// above it comes out the same: it is copied.
void ApplyDisplayOptions(wxImage& view, const wxRect& area, const c_ViewCells& cells, const wxImage& map,
                         const c_DisplayOptions& options)
{
    if (!view.IsOk() || view.GetWidth() != area.width || view.GetHeight() != area.height)
        return;
    const bool recolour = options.biomes.ChangesColours();
    const c_ReferenceSamples samples = SampleReference(options.reference, cells, area);
    const int weight = samples.rows.empty() ? 0 : PictureWeight(options.reference.placement, options.referencePercent);
    if (recolour || weight > 0)
    {
        const std::size_t rowBytes = std::size_t(area.width) * kRgbChannels;
        const unsigned char* picture = weight > 0 ? options.reference.picture.GetData() : nullptr;
        const std::size_t pictureRowBytes =
            weight > 0 ? std::size_t(options.reference.picture.GetWidth()) * kRgbChannels : 0;
        int previousCell = INT_MIN;
        int previousSample = -1;
        for (int i = 0; i < area.height; ++i)
        {
            unsigned char* row = view.GetData() + std::size_t(i) * rowBytes;
            const int cell = cells.CellY(area.y + i);
            const int sample = weight > 0 ? samples.rows[std::size_t(i)] : -1;
            if (i > 0 && cell == previousCell && sample == previousSample)
            {
                std::memcpy(row, row - rowBytes, rowBytes);
                continue;
            }
            if (recolour)
                ShowBiomesInRow(row, area.width, options.biomes);
            if (sample >= 0)
                BlendReferenceRow(row, picture + std::size_t(sample) * pictureRowBytes, samples.columns, weight);
            previousCell = cell;
            previousSample = sample;
        }
    }
    if (options.biomes.borders)
        DrawBorders(view, area, cells, map);
}
