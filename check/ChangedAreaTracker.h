#pragma once

#include "check/MapDiff.h"

#include <cstdint>
#include <functional>
#include <vector>

// Pixels start to end - 1 of a row, all changed by one pair of biomes.
struct c_ChangeSpan
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    c_BiomePair pair;
};

// Finds the areas of changed pixels of a comparison fed to it one row at a
// time, as the spans of changed pixels of each row. Only the areas that
// touch the latest row are kept (a union-find over the changed runs of
// that row and the one before), so memory stays in proportion to the
// map's width however many areas there are; each area is handed on, with
// its bounding box and main pair, as soon as a row shows that it ended.
class c_ChangedAreaTracker
{
public:
    using FinishedAreaSink = std::function<void(const c_ChangedArea&)>;

    c_ChangedAreaTracker(std::uint32_t width, FinishedAreaSink sink);

    // The rows in order from the top; spans ascending and apart.
    void AddRow(const std::vector<c_ChangeSpan>& spans);
    // After the last row: hands on the areas still open.
    void Finish();

private:
    struct c_PairCount
    {
        std::uint64_t key;
        std::uint64_t pixels;
    };
    // An area that touches the latest row. Its pair counts are a tally of
    // the pool, so that areas coming and going reuse their storage.
    struct c_OpenArea
    {
        c_ChangedArea area;
        std::uint32_t tally;
    };
    // A run of changed pixels: spans first to last - 1 side by side.
    struct c_Run
    {
        std::uint32_t start;
        std::uint32_t end;
        std::size_t firstSpan;
        std::size_t lastSpan;
    };

    std::uint32_t Root(std::uint32_t node);
    void Join(std::uint32_t a, std::uint32_t b);
    void SplitIntoRuns(const std::vector<c_ChangeSpan>& spans);
    void JoinRunsAbove();
    void OpenNewAreas(const std::vector<c_ChangeSpan>& spans);
    void CarryOrFinishOldAreas();
    std::uint32_t TakeTally();
    void AddToTally(std::uint32_t tally, std::uint64_t key, std::uint64_t pixels);
    void MergeTally(std::uint32_t into, std::uint32_t from);
    void FinishArea(c_OpenArea& open);

    std::uint32_t m_Width;
    std::uint32_t m_Row = 0;
    FinishedAreaSink m_Sink;
    std::vector<c_Run> m_RunsAbove;
    std::vector<std::uint32_t> m_AreaOfRunAbove;
    std::vector<c_OpenArea> m_Open;
    // Scratch, kept to spare allocations: the new row's runs, union-find
    // parents over the open areas followed by the new runs, and the new
    // area of a root.
    std::vector<c_Run> m_Runs;
    std::vector<std::uint32_t> m_Parent;
    std::vector<std::uint32_t> m_NewArea;
    std::vector<std::uint32_t> m_NewAreaOfRun;
    std::vector<c_OpenArea> m_NewOpen;
    std::vector<std::vector<c_PairCount>> m_Tallies;
    std::vector<std::uint32_t> m_FreeTallies;
};
