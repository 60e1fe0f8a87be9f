/*
 * Recolours regions that are too small in three steps: a row by row pass finds the first pixel of
 * each, a flood from that pixel collects the region and its bordering colours, and the gathered
 * changes are applied together at the end. The image stays unaltered until that last step, so two
 * small regions side by side are both judged by their old colours. Pixels are named throughout by
 * their index, y * width + x.
 */
#include "check/SmallRegionCleanup.h"

#include "check/ImageRows.h"
#include "check/RegionTracker.h"
#include "raster/PackedColour.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace
{
// The pixels of the small regions, found as a stream so that no label per
// pixel is needed; each is then flooded alone, which costs little as it is
// small.
std::vector<std::uint64_t> FirstPixelsOfSmallRegions(const wxImage& image, std::uint64_t smallest,
                                                     bool ignoreUnpainted)
{
    std::vector<std::uint64_t> firsts;
    const std::uint32_t width = static_cast<std::uint32_t>(image.GetWidth());
    c_RegionTracker tracker(width, [&](const c_FinishedRegion& region) {
        if (region.pixels < smallest && !(ignoreUnpainted && region.colour == kPackedBlack))
            firsts.push_back(region.firstPixel);
    });
    const MapRowSource rows = ImageRows(image);
    std::vector<std::uint32_t> row;
    std::vector<c_RegionRun> runs;
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(image.GetHeight()); ++y)
    {
        rows(y, row);
        SplitIntoRuns(row, runs);
        tracker.AddRow(runs);
    }
    tracker.Finish();
    return firsts;
}

// Floods the region from its first pixel and picks the colour most common
// just outside it.
void CleanUpOne(const wxImage& image, std::uint64_t first, std::vector<c_PixelChange>& changes)
{
    const std::int64_t width = image.GetWidth(), height = image.GetHeight();
    const unsigned char* pixels = image.GetData();
    auto colourAt = [pixels](std::uint64_t at) { return PackedColour(pixels + 3 * at); };
    const std::uint32_t colour = colourAt(first);
    std::vector<std::uint64_t> region{first};
    // Keeps a pixel reached from several sides from entering region twice, which would also record
    // its change twice.
    std::unordered_set<std::uint64_t> inside{first};
    std::vector<std::pair<std::uint32_t, std::uint64_t>> border;
    // The list is both the work queue and the result: it grows while it is walked, so the loop
    // goes by index, as a push may move the elements.
    for (std::size_t i = 0; i < region.size(); ++i)
    {
        // At width 100, index 250 is x 50, y 2, with neighbours 249, 251, 150 and 350.
        const std::int64_t x = region[i] % width, y = region[i] / width;
        const std::int64_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next)
        {
            // Tested on x and y, not on the index, since the pixel left of x 0 would otherwise be
            // the last one of the row above.
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height)
                continue;
            const std::uint64_t at = std::uint64_t(n[1] * width + n[0]);
            const std::uint32_t neighbour = colourAt(at);
            if (neighbour != colour)
            {
                // A plain search in a list keeps the colours in the order they were met, which
                // settles ties below.
                auto known = std::find_if(border.begin(), border.end(),
                                          [neighbour](const auto& seen) { return seen.first == neighbour; });
                if (known == border.end())
                    border.push_back({neighbour, 1});
                else
                    ++known->second;
            }
            else if (inside.insert(at).second)
                region.push_back(at);
        }
    }
    // No other colour around means the region fills the whole image; it adds no changes and so is
    // not counted as a speck.
    if (border.empty())
        return;
    // max_element gives the first of equal maxima: with counts 3, 5, 5 the second colour wins.
    const auto most = std::max_element(border.begin(), border.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const std::uint64_t at : region)
        changes.push_back({static_cast<std::uint32_t>(at), colour, most->first});
}
}

c_Recolouring CleanUpSpecks(wxImage& image, std::uint64_t smallest, bool ignoreUnpainted, std::uint64_t& specks,
                            const RecordAllowance& allowance)
{
    specks = 0;
    // No region has fewer than one pixel, so a smallest below 2 leaves nothing to do. The pixel
    // limit keeps each index within the 32 bits that a change stores.
    if (!image.IsOk() || smallest < 2 || std::uint64_t(image.GetWidth()) * image.GetHeight() > UINT32_MAX)
        return {};
    std::vector<c_PixelChange> changes;
    for (const std::uint64_t first : FirstPixelsOfSmallRegions(image, smallest, ignoreUnpainted))
    {
        const std::size_t before = changes.size();
        CleanUpOne(image, first, changes);
        specks += changes.size() > before ? 1 : 0;
    }
    return RecolourEachPixel(image, std::move(changes), allowance);
}
