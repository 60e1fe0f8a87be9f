#include "raster/Recolouring.h"

#include "raster/ColourIndex.h"
#include "raster/ColourRuns.h"
#include "raster/RgbPixel.h"
#include "raster/TwoHalves.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
// One piece of the record: 1 MiB, and its share of the list of pieces.
constexpr std::size_t kRunsPerPiece = 65536;
constexpr std::size_t kPieceBytes = kRunsPerPiece * sizeof(c_RecolouredRun) + 2 * sizeof(std::vector<c_RecolouredRun>);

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

// Asks the allowance for the working threads one at a time; once it has
// refused, neither thread records any more.
class c_SharedAllowance
{
public:
    explicit c_SharedAllowance(const RecordAllowance& allowance) : m_Allowance(allowance) {}

    bool Take(std::size_t bytes)
    {
        if (m_Refused.load(std::memory_order_relaxed))
            return false;
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Refused.load(std::memory_order_relaxed))
            return false;
        if (m_Allowance && !m_Allowance(bytes))
        {
            m_Refused = true;
            return false;
        }
        m_Granted += bytes;
        return true;
    }
    bool Refused() const { return m_Refused.load(); }
    std::size_t Granted() const { return m_Granted; }

private:
    const RecordAllowance& m_Allowance;
    std::mutex m_Mutex;
    std::atomic<bool> m_Refused{false};
    std::size_t m_Granted = 0;
};

// One thread's share: its runs while they are recorded, and what it changed,
// counted even when the record is dropped.
struct c_PartRecord
{
    std::vector<std::vector<c_RecolouredRun>> pieces;
    bool recording = true;
    std::uint64_t pixels = 0;
    std::uint64_t left = UINT64_MAX, right = 0, top = UINT64_MAX, bottom = 0;
};

void Count(c_PartRecord& part, const c_RecolouredRun& run, std::uint64_t width)
{
    const std::uint64_t last = std::uint64_t(run.firstPixel) + run.length - 1;
    const std::uint64_t firstRow = run.firstPixel / width;
    const std::uint64_t lastRow = last / width;
    part.left = std::min(part.left, firstRow == lastRow ? run.firstPixel % width : 0);
    part.right = std::max(part.right, firstRow == lastRow ? last % width : width - 1);
    part.top = std::min(part.top, firstRow);
    part.bottom = std::max(part.bottom, lastRow);
    part.pixels += run.length;
}

// A piece is granted before it is allocated, so a refused record never
// allocated more than it was given.
void Append(c_PartRecord& part, const c_RecolouredRun& run, c_SharedAllowance& allowance)
{
    if (!part.recording)
        return;
    if (part.pieces.empty() || part.pieces.back().size() == kRunsPerPiece)
    {
        if (!allowance.Take(kPieceBytes))
        {
            part.recording = false;
            std::vector<std::vector<c_RecolouredRun>>().swap(part.pieces);
            return;
        }
        part.pieces.emplace_back();
        part.pieces.back().reserve(kRunsPerPiece);
    }
    part.pieces.back().push_back(run);
}

// Recolours [begin, end) of the pixels and records the runs it changed.
void RecolourRange(unsigned char* pixels, std::size_t begin, std::size_t end, std::uint64_t width,
                   const ColourMapping& mapping, c_SharedAllowance& allowance, c_PartRecord& part)
{
    c_ColourIndex seen;
    std::vector<std::uint32_t> targets;
    ForEachColourRun(pixels + begin * kRgbChannels, end - begin, [&](std::uint32_t colour, std::size_t first, std::size_t length) {
        bool added = false;
        const std::size_t number = seen.Find(colour, added);
        if (added)
            targets.push_back(mapping(colour));
        if (targets[number] == colour)
            return;
        const c_RecolouredRun run{static_cast<std::uint32_t>(begin + first), static_cast<std::uint32_t>(length),
                                  colour, targets[number]};
        PaintRun(pixels, run, run.after);
        Count(part, run, width);
        Append(part, run, allowance);
    });
}

// Recolours the runs of one colour within spans [first, last).
void RecolourSpanRange(unsigned char* pixels, const c_RowSpans& spans, std::size_t first, std::size_t last,
                       std::uint64_t width, std::uint32_t colour, const c_PaintableColours& paintable,
                       c_SharedAllowance& allowance, c_PartRecord& part)
{
    for (std::size_t i = first; i < last; ++i)
    {
        const c_RowSpan& span = spans[i];
        const std::size_t begin = std::size_t(span.y) * width + std::size_t(span.begin);
        const std::size_t length = std::size_t(span.end - span.begin);
        ForEachColourRun(pixels + begin * kRgbChannels, length, [&](std::uint32_t before, std::size_t offset, std::size_t runLength) {
            if (before == colour || !paintable.Allows(before))
                return;
            const c_RecolouredRun run{static_cast<std::uint32_t>(begin + offset), static_cast<std::uint32_t>(runLength),
                                      before, colour};
            PaintRun(pixels, run, colour);
            Count(part, run, width);
            Append(part, run, allowance);
        });
    }
}

void Summarise(c_Recolouring& recolouring, const c_PartRecord (&parts)[2])
{
    std::uint64_t left = UINT64_MAX, right = 0, top = UINT64_MAX, bottom = 0;
    for (const c_PartRecord& part : parts)
    {
        if (part.pixels == 0)
            continue;
        left = std::min(left, part.left);
        right = std::max(right, part.right);
        top = std::min(top, part.top);
        bottom = std::max(bottom, part.bottom);
        recolouring.pixels += part.pixels;
    }
    if (recolouring.pixels != 0)
        recolouring.bounds = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                              static_cast<int>(bottom - top + 1)};
}
}

namespace
{
// The two parts' runs one after the other, when both were recorded.
void Finish(c_Recolouring& result, c_PartRecord (&parts)[2], const c_SharedAllowance& shared)
{
    Summarise(result, parts);
    result.granted = shared.Granted();
    result.recorded = !shared.Refused();
    if (!result.recorded)
        return;
    result.pieces = std::move(parts[0].pieces);
    for (auto& piece : parts[1].pieces)
        result.pieces.push_back(std::move(piece));
}
}

std::size_t c_Recolouring::Bytes() const
{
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
    if (count > UINT32_MAX)
        return result;
    unsigned char* pixels = image.GetData();
    c_SharedAllowance shared(allowance);
    c_PartRecord parts[2];
    RunInTwoHalves(count, count >= kSplitThresholdPixels, [&](int part, std::size_t begin, std::size_t end) {
        RecolourRange(pixels, begin, end, std::uint64_t(image.GetWidth()), mapping, shared, parts[part]);
    });
    Finish(result, parts, shared);
    return result;
}

c_Recolouring RecolourSpans(wxImage& image, const c_RowSpans& spans, std::uint32_t colour,
                            const c_PaintableColours& paintable, const RecordAllowance& allowance)
{
    c_Recolouring result;
    if (!image.IsOk() || std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight()) > UINT32_MAX)
        return result;
    std::uint64_t area = 0;
    for (const c_RowSpan& span : spans)
        area += std::uint64_t(span.end - span.begin);
    c_SharedAllowance shared(allowance);
    c_PartRecord parts[2];
    // Split by spans: the halves stay in row order one after the other.
    RunInTwoHalves(spans.size(), area >= kSplitThresholdPixels, [&](int part, std::size_t begin, std::size_t end) {
        RecolourSpanRange(image.GetData(), spans, begin, end, std::uint64_t(image.GetWidth()), colour, paintable,
                          shared, parts[part]);
    });
    Finish(result, parts, shared);
    return result;
}

c_Recolouring RecolourEachPixel(wxImage& image, std::vector<c_PixelChange> changes, const RecordAllowance& allowance)
{
    c_Recolouring result;
    if (!image.IsOk())
        return result;
    std::sort(changes.begin(), changes.end(),
              [](const c_PixelChange& a, const c_PixelChange& b) { return a.pixel < b.pixel; });
    c_SharedAllowance shared(allowance);
    c_PartRecord parts[2];
    const std::uint64_t width = std::uint64_t(image.GetWidth());
    for (std::size_t i = 0; i < changes.size();)
    {
        c_RecolouredRun run{changes[i].pixel, 1, changes[i].before, changes[i].after};
        for (++i; i < changes.size() && changes[i].pixel == run.firstPixel + run.length
                  && changes[i].before == run.before && changes[i].after == run.after;
             ++i)
            ++run.length;
        PaintRun(image.GetData(), run, run.after);
        Count(parts[0], run, width);
        Append(parts[0], run, shared);
    }
    Summarise(result, parts);
    result.granted = shared.Granted();
    result.recorded = !shared.Refused();
    if (result.recorded)
        result.pieces = std::move(parts[0].pieces);
    return result;
}

void ApplyRecolouring(wxImage& image, const c_Recolouring& recolouring, bool after)
{
    if (!image.IsOk())
        return;
    const std::uint64_t pixels = std::uint64_t(image.GetWidth()) * std::uint64_t(image.GetHeight());
    for (const auto& piece : recolouring.pieces)
        for (const c_RecolouredRun& run : piece)
            if (std::uint64_t(run.firstPixel) + run.length <= pixels)
                PaintRun(image.GetData(), run, after ? run.after : run.before);
}
