/*
 * Turns rows of packed colours into colour counts, small regions and forbidden neighbours.
 * CountRow splits a row into runs and checks them against each other and the row above;
 * TrackRegions then passes the runs to the region tracker, or tallies them directly when regions
 * are not tracked. The two stages change no member in common and count rows separately, so one may
 * lag behind the other, but both must see the rows in order. Finish reads the results of both and
 * so comes after both have ended.
 */
#include "check/MapChecker.h"

#include "raster/PackedColour.h"

#include <algorithm>

namespace
{
// Counted problems keep up to twice the shown positions between trims, so
// that each row's positions can come in two sorted streams.
constexpr std::size_t kKept = 2 * c_MapProblem::kPositionsShown;
}

// The region tracker's callback holds this, so a copied or moved checker would still report to the
// old object.
c_MapChecker::c_MapChecker(std::uint32_t width, const c_CheckSettings& settings)
    : m_Width(width), m_Settings(settings), m_Match(settings.palette),
      m_TracksRegions(settings.rules.smallestRegion > 0),
      m_Regions(width, [this](const c_FinishedRegion& region) { RegionFinished(region); })
{
    const c_CheckRules& rules = settings.rules;
    if (rules.smallestRegion > 0)
        m_SmallRegions = {c_ProblemKind::SmallRegions,
                          SmallRegionsText(rules.smallestRegion, rules.smallestRegionIgnoresUnpainted), 0, {}};
    for (const c_ColourPair& pair : settings.neverTouching)
    {
        // One count per pair in the order of the settings: ForbiddenPair's index into
        // neverTouching is used as the index into m_Touching.
        m_Touching.push_back({c_ProblemKind::Touching, pair.text, 0, {}});
        m_PairColours.push_back(pair.first);
        m_PairColours.push_back(pair.second);
    }
}

void c_MapChecker::AddRow(const std::vector<std::uint32_t>& row)
{
    CountRow(row, m_Runs);
    TrackRegions(m_Runs);
}

void c_MapChecker::Tally(const std::vector<c_RegionRun>& runs, std::uint64_t row)
{
    const std::uint64_t rowStart = row * m_Width;
    for (const c_RegionRun& run : runs)
        m_Tally.Add(run.colour, run.end - run.start, rowStart + run.start);
}

void c_MapChecker::CountRow(const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs)
{
    SplitIntoRuns(row, runs);
    if (!m_Touching.empty())
    {
        CheckNeighbours(m_RunsAbove, runs);
        m_RunsAbove = runs;
    }
    ++m_Row;
}

void c_MapChecker::TrackRegions(const std::vector<c_RegionRun>& runs)
{
    if (m_TracksRegions)
        m_Regions.AddRow(runs);
    else
        Tally(runs, m_SecondRow);
    ++m_SecondRow;
}

void c_MapChecker::RegionFinished(const c_FinishedRegion& region)
{
    // A region holds many runs: counting its colour once costs less.
    m_Tally.Add(region.colour, region.pixels, region.firstPixel);
    const c_CheckRules& rules = m_Settings.rules;
    // The limit itself passes: with smallestRegion 10, a region of 9 pixels is reported and one of
    // 10 is not.
    if (region.pixels >= rules.smallestRegion)
        return;
    if (rules.smallestRegionIgnoresUnpainted && region.colour == kPackedBlack)
        return;
    // Regions end in no particular order of their first pixels.
    Found(m_SmallRegions, 1, region.firstPixel);
    // Found stores nothing more once kKept positions are held, and a region that ends later can
    // have an earlier first pixel. Trimming a full list here makes room for it.
    if (m_SmallRegions.firstPixels.size() >= kKept)
        KeepFirst(m_SmallRegions);
}

bool c_MapChecker::InSomePair(std::uint32_t colour) const
{
    return std::find(m_PairColours.begin(), m_PairColours.end(), colour) != m_PairColours.end();
}

int c_MapChecker::ForbiddenPair(std::uint32_t a, std::uint32_t b) const
{
    // The order of a and b does not matter. If a pair is listed twice, the first entry gets all
    // the counts.
    const std::vector<c_ColourPair>& pairs = m_Settings.neverTouching;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if ((pairs[i].first == a && pairs[i].second == b) || (pairs[i].first == b && pairs[i].second == a))
            return static_cast<int>(i);
    return -1;
}

void c_MapChecker::Found(c_Count& count, std::uint64_t pixels, std::uint64_t firstPixel)
{
    // The count takes in all the pixels, but only positions that can still be shown are stored.
    // With shownBelow 102, five pixels from 100 on store 100 and 101 and add 5 to the count.
    const std::uint64_t end = std::min(firstPixel + pixels, count.shownBelow);
    for (std::uint64_t pixel = firstPixel; pixel < end && count.firstPixels.size() < kKept; ++pixel)
        count.firstPixels.push_back(pixel);
    count.count += pixels;
}

// Each touching pixel pair is counted once, at its lower or right pixel.
void c_MapChecker::CheckNeighbours(const std::vector<c_RegionRun>& above, const std::vector<c_RegionRun>& runs)
{
    // Each KeepFirst below leaves at most kPositionsShown positions, so the next stream has room
    // for at least as many. What Found drops from a full list lies further right in the same
    // stream and could not be shown.
    const std::uint64_t rowStart = m_Row * m_Width;
    for (std::size_t i = 1; i < runs.size(); ++i)
    {
        const int pair = ForbiddenPair(runs[i - 1].colour, runs[i].colour);
        if (pair >= 0)
            Found(m_Touching[pair], 1, rowStart + runs[i].start);
    }
    // The row's positions come in two streams, each in order of columns.
    for (c_Count& count : m_Touching)
        KeepFirst(count);
    // Both rows are sorted by column, so first only moves forward. The inner loop has its own
    // index because a wide run above may also lie over the next run.
    std::size_t first = 0;
    for (const c_RegionRun& run : runs)
    {
        if (!InSomePair(run.colour))
            continue;
        while (first < above.size() && above[first].end <= run.start)
            ++first;
        for (std::size_t j = first; j < above.size() && above[j].start < run.end; ++j)
        {
            const int pair = above[j].colour == run.colour ? -1 : ForbiddenPair(above[j].colour, run.colour);
            if (pair < 0)
                continue;
            // The shared columns: a run of 3 to 9 under one of 5 to 12 gives 5 to 9, so 4 touching
            // pairs.
            const std::uint32_t start = std::max(run.start, above[j].start);
            const std::uint32_t end = std::min(run.end, above[j].end);
            Found(m_Touching[pair], end - start, rowStart + start);
        }
    }
    for (c_Count& count : m_Touching)
        KeepFirst(count);
}

void c_MapChecker::KeepFirst(c_Count& count)
{
    // A pixel can be the right pixel of one pair and the lower of another.
    std::sort(count.firstPixels.begin(), count.firstPixels.end());
    count.firstPixels.erase(std::unique(count.firstPixels.begin(), count.firstPixels.end()), count.firstPixels.end());
    // With fewer positions than are shown, shownBelow stays as it is and later ones are still
    // taken. Once there are enough, a new position matters only if it comes before the last one
    // kept.
    if (count.firstPixels.size() >= c_MapProblem::kPositionsShown)
    {
        count.firstPixels.resize(c_MapProblem::kPositionsShown);
        count.shownBelow = count.firstPixels.back();
    }
}

c_MapProblem c_MapChecker::ProblemOf(c_Count& count) const
{
    // The list may have grown since the last trim, so it is sorted and cut before it is shown.
    KeepFirst(count);
    c_MapProblem problem{count.kind, count.text, count.count, {}};
    // Turns an index back into column and row: with width 100, pixel 257 is x 57, y 2.
    for (const std::uint64_t pixel : count.firstPixels)
        problem.positions.push_back(
            {static_cast<std::uint32_t>(pixel % m_Width), static_cast<std::uint32_t>(pixel / m_Width)});
    return problem;
}

void c_MapChecker::Finish(c_MapCheck& check)
{
    // Must come before the tally is read: where regions are tracked, a region's pixels are tallied
    // only when it ends, and those touching the last row are still open.
    if (m_Settings.rules.smallestRegion > 0)
        m_Regions.Finish();
    check.coverage = MeasureBiomeCoverage(m_Tally, m_Settings.palette);
    check.offPalette = CountOffPalettePixels(m_Tally, m_Match);
    check.problems.clear();
    if (check.offPalette.pixels > 0)
    {
        // Only the first such pixel is known from the tally, so this problem shows one position
        // whatever its count.
        c_Count offPalette{c_ProblemKind::OffPalette, kOffPalettePixelsText, check.offPalette.pixels,
                           {check.offPalette.firstPixel}};
        check.problems.push_back(ProblemOf(offPalette));
    }
    if (m_Settings.rules.smallestRegion > 0 && m_SmallRegions.count > 0)
        check.problems.push_back(ProblemOf(m_SmallRegions));
    for (c_Count& count : m_Touching)
        if (count.count > 0)
            check.problems.push_back(ProblemOf(count));
}
