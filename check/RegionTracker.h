#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A horizontal run of pixels of one colour: columns start to end - 1.
struct c_RegionRun
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t colour = 0;
};

// Splits a row of packed colours into its runs.
void SplitIntoRuns(const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs);

// A region (4-connected pixels of one colour) whose last row has gone by.
struct c_FinishedRegion
{
    std::uint32_t colour = 0;
    std::uint64_t pixels = 0;
    // The region's first pixel in row order, as y * width + x.
    std::uint64_t firstPixel = 0;
};

// Finds the regions of a map fed to it one row at a time. Only the regions
// that touch the latest row are kept (a union-find over the runs of that row
// and the one before), so memory stays in proportion to the map's width
// however many regions it has; each region is handed on as soon as a row
// shows that it has ended.
class c_RegionTracker
{
public:
    using FinishedRegionSink = std::function<void(const c_FinishedRegion&)>;

    c_RegionTracker(std::uint32_t width, FinishedRegionSink sink);

    // The rows in order from the top, each as its runs.
    void AddRow(const std::vector<c_RegionRun>& runs);
    // After the last row: hands on the regions still open.
    void Finish();

private:
    struct c_OpenRegion
    {
        std::uint32_t colour;
        std::uint64_t pixels;
        std::uint64_t firstPixel;
    };

    std::uint32_t Root(std::uint32_t node);
    void Join(std::uint32_t a, std::uint32_t b);

    std::uint32_t m_Width;
    std::uint64_t m_Row = 0;
    FinishedRegionSink m_Sink;
    // The latest row's runs and the open region of each.
    std::vector<c_RegionRun> m_Runs;
    std::vector<std::uint32_t> m_RegionOfRun;
    std::vector<c_OpenRegion> m_Open;
    // Scratch, kept to spare allocations: union-find parents over the open
    // regions followed by the new row's runs, and the new region of a root.
    std::vector<std::uint32_t> m_Parent;
    std::vector<std::uint32_t> m_NewRegion;
    std::vector<std::uint32_t> m_NewRegionOfRun;
    std::vector<c_OpenRegion> m_NewOpen;
};
