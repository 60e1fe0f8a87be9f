#include "raster/SmoothBorders.h"

#include "raster/ColourIndex.h"
#include "raster/ColourRuns.h"
#include "raster/MajorityPass.h"
#include "raster/PackedColour.h"
#include "raster/RecolouringRecord.h"
#include "raster/RgbPixel.h"
#include "base/TwoHalves.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>

namespace
{
// The map's rows as they were before any band wrote. A band reads rows of
// its neighbours' up to passes x radius beyond its own, which they may have
// written by then: those rows are copied before the bands start. Every other
// row is read only by its own band, before that band writes it.
class c_RowsBefore
{
public:
    c_RowsBefore(const wxImage& image, const std::vector<int>& bandStarts, int reach);

    const unsigned char* Row(int y) const { return m_Rows[y]; }

private:
    std::vector<unsigned char> m_Copies;
    std::vector<const unsigned char*> m_Rows;
};

c_RowsBefore::c_RowsBefore(const wxImage& image, const std::vector<int>& bandStarts, int reach)
    : m_Rows(image.GetHeight())
{
    const int height = image.GetHeight();
    const std::size_t rowBytes = std::size_t(image.GetWidth()) * kRgbChannels;
    std::vector<bool> copied(height, false);
    for (std::size_t band = 1; band + 1 < bandStarts.size(); ++band)
        for (int y = std::max(bandStarts[band] - reach, 0); y < std::min(bandStarts[band] + reach, height); ++y)
            copied[y] = true;
    m_Copies.resize(std::size_t(std::count(copied.begin(), copied.end(), true)) * rowBytes);
    const unsigned char* row = image.GetData();
    unsigned char* copy = m_Copies.data();
    for (int y = 0; y < height; ++y, row += rowBytes)
    {
        m_Rows[y] = row;
        if (!copied[y])
            continue;
        std::memcpy(copy, row, rowBytes);
        m_Rows[y] = copy;
        copy += rowBytes;
    }
}

// The colours a band has met, numbered in the order met, and whether pixels
// of each may change.
class c_BandColours
{
public:
    c_BandColours(const c_PaintableColours& paintable, bool smoothUnpainted)
        : m_Paintable(paintable), m_SmoothUnpainted(smoothUnpainted)
    {
    }

    void Number(const unsigned char* row, int width, NumberRuns& runs)
    {
        runs.clear();
        ForEachColourRun(row, std::size_t(width), [&](std::uint32_t colour, std::size_t first, std::size_t) {
            bool added = false;
            const std::size_t number = m_Index.Find(colour, added);
            if (added)
            {
                m_Colours.push_back(colour);
                const bool mayChange = m_Paintable.Allows(colour) && (m_SmoothUnpainted || colour != kPackedBlack);
                m_MayChange.push_back(mayChange ? 1 : 0);
            }
            runs.push_back({static_cast<int>(first), static_cast<std::uint32_t>(number)});
        });
    }
    std::uint32_t Colour(std::uint32_t number) const { return m_Colours[number]; }
    const std::vector<std::uint8_t>& MayChange() const { return m_MayChange; }

private:
    const c_PaintableColours& m_Paintable;
    bool m_SmoothUnpainted;
    c_ColourIndex m_Index;
    std::vector<std::uint32_t> m_Colours;
    std::vector<std::uint8_t> m_MayChange;
};

// What every band works with.
struct c_BandJob
{
    wxImage& image;
    const c_RowsBefore& before;
    const c_SmoothingOptions& options;
    const c_PaintableColours& paintable;
    c_SharedAllowance& allowance;
};

// One band's passes, worked together row by row: each pass hands its rows
// to the next as they come, and the last writes its rows into the map. Pass
// k works radius rows further out on each side for every pass after it.
class c_Band
{
public:
    c_Band(const c_BandJob& job, int first, int end, c_PartRecord& record, const std::function<void()>& rowDone);

    void Run();

private:
    void Drain(std::size_t pass);
    void Write(int y);

    const c_BandJob& m_Job;
    int m_Width;
    c_PartRecord& m_Record;
    const std::function<void()>& m_RowDone;
    c_BandColours m_Colours;
    std::vector<c_MajorityPass> m_Passes;
    // Each pass's row as it hands it on.
    std::vector<NumberRuns> m_Handed;
    // The rows as they were, the last passes x radius + 1 read: the last
    // pass writes a row once the first has read that many rows below it.
    std::vector<NumberRuns> m_Originals;
};

c_Band::c_Band(const c_BandJob& job, int first, int end, c_PartRecord& record, const std::function<void()>& rowDone)
    : m_Job(job), m_Width(job.image.GetWidth()), m_Record(record), m_RowDone(rowDone),
      m_Colours(job.paintable, job.options.smoothUnpainted), m_Handed(std::size_t(job.options.passes)),
      m_Originals(std::size_t(job.options.passes * job.options.radius + 1))
{
    const int height = job.image.GetHeight();
    const int radius = job.options.radius;
    m_Passes.reserve(job.options.passes);
    for (int pass = 0; pass < job.options.passes; ++pass)
    {
        const int beyond = (job.options.passes - 1 - pass) * radius;
        m_Passes.emplace_back(m_Width, height, radius, std::max(first - beyond, 0), std::min(end + beyond, height));
    }
}

void c_Band::Run()
{
    c_MajorityPass& first = m_Passes.front();
    for (int y = first.FirstInput(); y < first.EndInput(); ++y)
    {
        NumberRuns& original = m_Originals[std::size_t(y) % m_Originals.size()];
        m_Colours.Number(m_Job.before.Row(y), m_Width, original);
        first.Feed(y, original);
        Drain(0);
    }
}

// A pass hands on each row at once, so that the next pass never has more
// than its neighbourhood's rows waiting.
void c_Band::Drain(std::size_t pass)
{
    c_MajorityPass& current = m_Passes[pass];
    while (current.HasOutput())
    {
        const int y = current.NextOutput();
        current.Produce(m_Colours.MayChange(), m_Handed[pass]);
        if (pass + 1 == m_Passes.size())
        {
            Write(y);
            continue;
        }
        m_Passes[pass + 1].Feed(y, m_Handed[pass]);
        Drain(pass + 1);
    }
}

// Goes along the last pass's runs and the map's, painting where they differ.
void c_Band::Write(int y)
{
    const NumberRuns& original = m_Originals[std::size_t(y) % m_Originals.size()];
    const NumberRuns& result = m_Handed.back();
    unsigned char* row = m_Job.image.GetData() + std::size_t(y) * m_Width * kRgbChannels;
    const std::uint32_t rowStart = static_cast<std::uint32_t>(std::size_t(y) * m_Width);
    const auto endOf = [this](const NumberRuns& runs, std::size_t i) {
        return i + 1 < runs.size() ? runs[i + 1].start : m_Width;
    };
    std::size_t after = 0, before = 0;
    for (int x = 0; x < m_Width;)
    {
        const int end = std::min(endOf(result, after), endOf(original, before));
        if (result[after].number != original[before].number)
        {
            const c_RecolouredRun run{rowStart + x, static_cast<std::uint32_t>(end - x),
                                      m_Colours.Colour(original[before].number),
                                      m_Colours.Colour(result[after].number)};
            const unsigned char rgb[kRgbChannels] = {RedOf(run.after), GreenOf(run.after), BlueOf(run.after)};
            for (int i = x; i < end; ++i)
                std::memcpy(row + std::size_t(i) * kRgbChannels, rgb, kRgbChannels);
            m_Record.Add(run, std::uint64_t(m_Width), m_Job.allowance);
        }
        after += endOf(result, after) == end ? 1 : 0;
        before += endOf(original, before) == end ? 1 : 0;
        x = end;
    }
    m_RowDone();
}

c_SmoothingOptions InRange(const c_SmoothingOptions& options)
{
    c_SmoothingOptions inRange = options;
    inRange.radius = std::clamp(options.radius, kSmallestSmoothingRadius, kLargestSmoothingRadius);
    inRange.passes = std::clamp(options.passes, kFewestSmoothingPasses, kMostSmoothingPasses);
    return inRange;
}
}

c_Recolouring SmoothBorders(wxImage& image, const c_SmoothingOptions& options, const c_PaintableColours& paintable,
                            const RecordAllowance& allowance, const ProgressCallback& progress)
{
    const bool large = image.IsOk() && std::uint64_t(image.GetWidth()) * image.GetHeight() >= kSplitThresholdPixels;
    return SmoothBordersInBands(image, options, paintable, large ? 2 : 1, allowance, progress);
}

c_Recolouring SmoothBordersInBands(wxImage& image, const c_SmoothingOptions& options,
                                   const c_PaintableColours& paintable, int bands, const RecordAllowance& allowance,
                                   const ProgressCallback& progress)
{
    if (!image.IsOk() || std::uint64_t(image.GetWidth()) * image.GetHeight() > UINT32_MAX)
        return {};
    const int height = image.GetHeight();
    const c_SmoothingOptions inRange = InRange(options);
    bands = std::clamp(bands, 1, height);
    std::vector<int> starts(std::size_t(bands) + 1);
    for (int band = 0; band <= bands; ++band)
        starts[band] = static_cast<int>(std::int64_t(height) * band / bands);
    const c_RowsBefore before(image, starts, inRange.passes * inRange.radius);
    c_SharedAllowance shared(allowance);
    std::vector<c_PartRecord> records(bands);
    std::atomic<std::uint64_t> rowsDone{0};
    c_PercentProgress percent(progress, std::uint64_t(height));
    const c_BandJob job{image, before, inRange, paintable, shared};
    RunInTwoHalves(std::size_t(bands), bands > 1, [&](int part, std::size_t begin, std::size_t end) {
        const std::function<void()> rowDone = [&rowsDone, &percent, part] {
            const std::uint64_t done = rowsDone.fetch_add(1, std::memory_order_relaxed) + 1;
            if (part == 0)
                percent.Report(done);
        };
        for (std::size_t band = begin; band < end; ++band)
            c_Band(job, starts[band], starts[band + 1], records[band], rowDone).Run();
    });
    return JoinPartRecords(records, shared);
}
