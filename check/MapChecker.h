#pragma once

#include "check/MapCheck.h"
#include "check/RegionTracker.h"
#include "palette/PaletteMatch.h"
#include "raster/ColourTally.h"

#include <cstdint>
#include <vector>

// Checks a map fed to it one row at a time, from a file or from an image in
// memory: colour counts, regions and neighbouring pixels in one pass, with
// memory in proportion to the width.
class c_MapChecker
{
public:
    // The settings must outlive the checker.
    c_MapChecker(std::uint32_t width, const c_CheckSettings& settings);

    // The rows from the top, each of width packed colours.
    void AddRow(const std::vector<std::uint32_t>& row);
    // The same in two stages that may run on two threads, each taking the
    // rows in order: the first splits a row into its runs and checks them
    // against the row above; the second tracks the regions and counts the
    // colours (by region where regions are tracked).
    void CountRow(const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs);
    void TrackRegions(const std::vector<c_RegionRun>& runs);
    // After the last row: fills in the coverage and the problems.
    void Finish(c_MapCheck& check);

private:
    // A problem while it is being counted: its first positions as pixel
    // indexes (y * width + x).
    struct c_Count
    {
        c_ProblemKind kind;
        wxString text;
        std::uint64_t count = 0;
        std::vector<std::uint64_t> firstPixels;
        // Once as many positions as are shown are kept, only those before
        // the last of them can still be shown.
        std::uint64_t shownBelow = UINT64_MAX;
    };

    void RegionFinished(const c_FinishedRegion& region);
    void CheckNeighbours(const std::vector<c_RegionRun>& above, const std::vector<c_RegionRun>& runs);
    bool InSomePair(std::uint32_t colour) const;
    int ForbiddenPair(std::uint32_t a, std::uint32_t b) const;
    void Found(c_Count& count, std::uint64_t pixels, std::uint64_t firstPixel);
    static void KeepFirst(c_Count& count);
    c_MapProblem ProblemOf(c_Count& count) const;

    std::uint32_t m_Width;
    const c_CheckSettings& m_Settings;
    c_PaletteMatch m_Match;
    void Tally(const std::vector<c_RegionRun>& runs, std::uint64_t row);

    const bool m_TracksRegions;
    // The first stage's.
    std::uint64_t m_Row = 0;
    std::vector<c_RegionRun> m_Runs;
    std::vector<c_RegionRun> m_RunsAbove;
    std::vector<c_Count> m_Touching;
    std::vector<std::uint32_t> m_PairColours;
    // The second stage's.
    std::uint64_t m_SecondRow = 0;
    c_RegionTracker m_Regions;
    c_Count m_SmallRegions;
    c_ColourTally m_Tally;
};
