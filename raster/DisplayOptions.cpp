/*
 * Puts the display options onto a view already rendered, in place: ShowRows recolours each row for
 * its biomes and blends the reference picture over it, and the borders are drawn last, on top of
 * both. The row work reads its shared inputs through one const c_RowWork and writes only the rows
 * of its own half. The borders are drawn after both halves, over the whole area at once.
 */
#include "raster/DisplayOptions.h"

#include "raster/RgbPixel.h"
#include "base/TwoHalves.h"

#include <climits>
#include <cstring>

namespace
{
// Below this many view pixels a second thread costs more than it saves.
constexpr std::size_t kSplitViewPixels = std::size_t(1) << 18;

// Holds references only, so whatever it is made from must outlive the call that uses it.
struct c_RowWork
{
    wxImage& view;
    const wxRect& area;
    const c_ViewCells& cells;
    const c_DisplayOptions& options;
    const c_ReferenceSamples& samples;
    int weight;
};

// A view row that shows the same cells and the same picture row as the one
// above it comes out the same: it is copied.
void ShowRows(const c_RowWork& work, std::size_t begin, std::size_t end)
{
    const bool recolour = work.options.biomes.ChangesColours();
    const std::size_t rowBytes = std::size_t(work.area.width) * kRgbChannels;
    const wxImage& picture = work.options.reference.picture;
    // With weight 0 the picture is not touched, so it may then be an invalid image.
    const unsigned char* pictureData = work.weight > 0 ? picture.GetData() : nullptr;
    const std::size_t pictureRowBytes = work.weight > 0 ? std::size_t(picture.GetWidth()) * kRgbChannels : 0;
    int previousCell = INT_MIN;
    int previousSample = -1;
    for (std::size_t i = begin; i < end; ++i)
    {
        unsigned char* row = work.view.GetData() + i * rowBytes;
        const int cell = work.cells.CellY(work.area.y + static_cast<int>(i));
        const int sample = work.weight > 0 ? work.samples.rows[i] : -1;
        // The first row of a half is always worked out in full: the row above it belongs to the
        // other half and may not be finished yet.
        if (i > begin && cell == previousCell && sample == previousSample)
        {
            // The row above already carries both the recolouring and the blend, so neither may run
            // again on the copy.
            std::memcpy(row, row - rowBytes, rowBytes);
            continue;
        }
        if (recolour)
            ShowBiomesInRow(row, work.area.width, work.options.biomes);
        if (sample >= 0)
            BlendReferenceRow(row, pictureData + std::size_t(sample) * pictureRowBytes, work.samples.columns,
                              work.weight);
        previousCell = cell;
        previousSample = sample;
    }
}
}

// The two halves of a large view are shown at the same time.
void ApplyDisplayOptions(wxImage& view, const wxRect& area, const c_ViewCells& cells, const wxImage& map,
                         const c_DisplayOptions& options)
{
    if (!view.IsOk() || view.GetWidth() != area.width || view.GetHeight() != area.height)
        return;
    const c_ReferenceSamples samples = SampleReference(options.reference, cells, area);
    // Without sampled rows the weight is 0, which keeps ShowRows from indexing the empty
    // samples.rows.
    const int weight = samples.rows.empty() ? 0 : PictureWeight(options.reference.placement, options.referencePercent);
    if (options.biomes.ChangesColours() || weight > 0)
    {
        const c_RowWork work{view, area, cells, options, samples, weight};
        const std::size_t rows = std::size_t(area.height);
        // A view of 512 x 512 pixels is exactly 2^18 and is already split.
        RunInTwoHalves(rows, rows * std::size_t(area.width) >= kSplitViewPixels,
                       [&work](int, std::size_t begin, std::size_t end) { ShowRows(work, begin, end); });
    }
    if (options.biomes.borders)
        DrawBorders(view, area, cells, map);
}
