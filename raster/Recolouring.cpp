/*
 * Changes the colours of an image's pixels in place and records what it changed, so that
 * ApplyRecolouring can later paint the old or the new colours. The three ways of recolouring share
 * one path: form runs of one colour, paint each with PaintRun, add it to a c_PartRecord and merge
 * the parts with JoinPartRecords. Where two threads work, each has its own part and they share the
 * allowance.
 */
#include "raster/Recolouring.h"

#include "raster/ColourIndex.h"
#include "raster/ColourRuns.h"
#include "raster/RecolouringRecord.h"
#include "raster/RgbPixel.h"
#include "base/TwoHalves.h"

#include <algorithm>

namespace
{
// The run must lie inside the image, as no bound is checked here. The colour is passed apart from
// the run, so that the same run can be painted forwards or back.
void PaintRun(unsigned char* pixels, const c_RecolouredRun& run, std::uint32_t colour)
{
    const unsigned char rgb[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    unsigned char* pixel = pixels + std::size_t(run.firstPixel) * kRgbChannels;
    for (std::uint32_t i = 0; i < run.length; ++i, pixel += kRgbChannels)
    {
        pixel[0] = rgb[0];
        pixel[1] = rgb[1];
        pixel[2] = rgb[2];
    }
}

// Recolours [begin, end) of the pixels and records the runs it changed.
void RecolourRange(unsigned char* pixels, std::size_t begin, std::size_t end, std::uint64_t width,
                   const ColourMapping& mapping, c_SharedAllowance& allowance, c_PartRecord& part)
{
    // A colour's number in seen is the place of its target in targets. A target is pushed exactly
    // when Find adds a colour, so this needs new colours to be numbered 0, 1, 2 and so on.
    c_ColourIndex seen;
    std::vector<std::uint32_t> targets;
    ForEachColourRun(pixels + begin * kRgbChannels, end - begin, [&](std::uint32_t colour, std::size_t first, std::size_t length) {
        bool added = false;
        const std::size_t number = seen.Find(colour, added);
        if (added)
            targets.push_back(mapping(colour));
        if (targets[number] == colour)
            return;
        // first counts from begin, while the record counts from the image's first pixel: with
        // begin 500 and first 20 the run starts at 520. A run that crosses the border of the
        // halves becomes two.
        const c_RecolouredRun run{static_cast<std::uint32_t>(begin + first), static_cast<std::uint32_t>(length),
                                  colour, targets[number]};
        PaintRun(pixels, run, run.after);
        part.Add(run, width, allowance);
    });
}
}

namespace
{
// Recolours the runs of one colour within spans [first, last).
void RecolourSpanRange(unsigned char* pixels, const c_RowSpans& spans, std::size_t first, std::size_t last,
                       std::uint64_t width, std::uint32_t colour, const c_PaintableColours& paintable,
                       c_SharedAllowance& allowance, c_PartRecord& part)
{
    for (std::size_t i = first; i < last; ++i)
    {
        const c_RowSpan& span = spans[i];
        // In row 3 of a map 100 wide, a span from 10 to 25 starts at pixel 310 and is 15 long: its
        // end is not part of it.
        const std::size_t begin = std::size_t(span.y) * width + std::size_t(span.begin);
        const std::size_t length = std::size_t(span.end - span.begin);
        ForEachColourRun(pixels + begin * kRgbChannels, length, [&](std::uint32_t before, std::size_t offset, std::size_t runLength) {
            if (before == colour || !paintable.Allows(before))
                return;
            const c_RecolouredRun run{static_cast<std::uint32_t>(begin + offset), static_cast<std::uint32_t>(runLength),
                                      before, colour};
            PaintRun(pixels, run, colour);
            part.Add(run, width, allowance);
        });
    }
}
}

std::size_t c_Recolouring::Bytes() const
{
    // Capacity is counted rather than size, as reserved room is held too.
    std::size_t bytes = pieces.capacity() * sizeof(pieces[0]);
    for (const auto& piece : pieces)
        bytes += piece.capacity() * sizeof(c_RecolouredRun);
    return bytes;
}

c_Recolouring RecolourPixels(wxImage& image, const ColourMapping& mapping, const RecordAllowance& allowance)
{
    c_Recolouring result;
    if (!image.IsOk())
        return result;
    const std::uint64_t count = std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight());
    // Runs number their pixels in 32 bits, so a larger image could not be recorded.
    if (count > UINT32_MAX)
        return result;
    unsigned char* pixels = image.GetData();
    c_SharedAllowance shared(allowance);
    // A part that gets no work keeps a pixel count of zero, which the join passes over.
    std::vector<c_PartRecord> parts(2);
    RunInTwoHalves(count, count >= kSplitThresholdPixels, [&](int part, std::size_t begin, std::size_t end) {
        RecolourRange(pixels, begin, end, std::uint64_t(image.GetWidth()), mapping, shared, parts[part]);
    });
    return JoinPartRecords(parts, shared);
}

c_Recolouring RecolourSpans(wxImage& image, const c_RowSpans& spans, std::uint32_t colour,
                            const c_PaintableColours& paintable, const RecordAllowance& allowance)
{
    if (!image.IsOk() || std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight()) > UINT32_MAX)
        return {};
    // The work follows the pixels, not the number of spans: a few long spans can be worth a second
    // thread.
    std::uint64_t area = 0;
    for (const c_RowSpan& span : spans)
        area += std::uint64_t(span.end - span.begin);
    c_SharedAllowance shared(allowance);
    std::vector<c_PartRecord> parts(2);
    // Split by spans: the halves stay in row order one after the other.
    RunInTwoHalves(spans.size(), area >= kSplitThresholdPixels, [&](int part, std::size_t begin, std::size_t end) {
        RecolourSpanRange(image.GetData(), spans, begin, end, std::uint64_t(image.GetWidth()), colour, paintable,
                          shared, parts[part]);
    });
    return JoinPartRecords(parts, shared);
}

c_Recolouring RecolourEachPixel(wxImage& image, std::vector<c_PixelChange> changes, const RecordAllowance& allowance)
{
    c_Recolouring result;
    if (!image.IsOk())
        return result;
    // The merging below looks only at the next change, so neighbours must stand side by side:
    // pixels 7, 5 and 6 with the same two colours become one run from 5 of length 3.
    std::sort(changes.begin(), changes.end(),
              [](const c_PixelChange& a, const c_PixelChange& b) { return a.pixel < b.pixel; });
    c_SharedAllowance shared(allowance);
    std::vector<c_PartRecord> parts(1);
    const std::uint64_t width = std::uint64_t(image.GetWidth());
    for (std::size_t i = 0; i < changes.size();)
    {
        c_RecolouredRun run{changes[i].pixel, 1, changes[i].before, changes[i].after};
        for (++i; i < changes.size() && changes[i].pixel == run.firstPixel + run.length
                  && changes[i].before == run.before && changes[i].after == run.after;
             ++i)
            ++run.length;
        PaintRun(image.GetData(), run, run.after);
        parts[0].Add(run, width, shared);
    }
    return JoinPartRecords(parts, shared);
}

void ApplyRecolouring(wxImage& image, const c_Recolouring& recolouring, bool after)
{
    if (!image.IsOk())
        return;
    // A run that would reach past the image is left out whole. The sum is taken in 64 bits, as in
    // 32 it could wrap round to a small number.
    const std::uint64_t pixels = std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight());
    for (const auto& piece : recolouring.pieces)
        for (const c_RecolouredRun& run : piece)
            if (std::uint64_t(run.firstPixel) + run.length <= pixels)
                PaintRun(image.GetData(), run, after ? run.after : run.before);
}
