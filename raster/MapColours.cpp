/*
 * Tallies an image's colours run by run, each half into its own tally so that the threads share no
 * counts.
 */
#include "raster/MapColours.h"

#include "raster/ColourRuns.h"
#include "base/TwoHalves.h"

c_ColourTally TallyMapColours(const wxImage& image)
{
    if (!image.IsOk())
        return {};
    const unsigned char* pixels = image.GetData();
    const std::size_t count = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    c_ColourTally halves[2];
    RunInTwoHalves(count, count >= kSplitThresholdPixels, [&](int part, std::size_t begin, std::size_t end) {
        c_ColourTally& tally = halves[part];
        ForEachColourRun(pixels + begin * kRgbChannels, end - begin, [&](std::uint32_t colour, std::size_t first, std::size_t length) {
            // first counts from the start of this half, so begin makes it an index into the whole
            // image.
            tally.Add(colour, length, begin + first);
        });
    });
    // The first half takes in the second, which keeps the colours in order of their first pixel.
    halves[0].Merge(halves[1]);
    return std::move(halves[0]);
}
