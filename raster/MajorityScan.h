#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A run of one colour number in a row: from start up to the next run's start
// (the last up to the row's end). A row's runs start with one at 0.
struct c_NumberRun
{
    int start = 0;
    std::uint32_t number = 0;
};
using NumberRuns = std::vector<c_NumberRun>;

// Adds a pixel or stretch of the number after the runs, joining the last
// run when it has the same number.
void AppendRun(NumberRuns& runs, int start, std::uint32_t number);

// The neighbourhoods of one row's pixels: the rows they span (cut at the
// map's edges), the row's own colour numbers, and whether a pixel of each
// number may change.
struct c_ScanRows
{
    const std::uint32_t* const* rows;
    int count;
    int width;
    int radius;
    const std::uint32_t* own;
    const std::uint8_t* mayChange;
};

// Each scan works out pixels [first, end) of the row into out: a pixel that
// may change takes the number holding more than half of its neighbourhood,
// if one does; any other keeps its own.

// Where no row changes number within the neighbourhoods of the stretch:
// they all hold the same colours, in the same shares, so one result holds
// for all.
void ScanQuietStretch(const c_ScanRows& rows, int first, int end, NumberRuns& out);

// Colour numbers below this are counted as lanes of two machine words.
constexpr std::uint32_t kFewColourNumbers = 8;

// Counts of colour numbers 0 to 7 in 16-bit lanes: a neighbourhood holds at
// most 17 x 17 pixels.
struct c_EightCounts
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    // One pixel of the number (below 8).
    static inline c_EightCounts OnePixelOf(std::uint32_t number);

    void operator+=(const c_EightCounts& other)
    {
        low += other.low;
        high += other.high;
    }
    // Lanes never go below 0 when what is taken away was added before.
    void operator-=(const c_EightCounts& other)
    {
        low -= other.low;
        high -= other.high;
    }
    bool operator!=(const c_EightCounts& other) const { return low != other.low || high != other.high; }
    // The number counted at least least times (1 to 2^15), if any.
    std::uint32_t AtLeast(int least) const;
};

// One pixel of each number, as both words, so that adding one takes no
// branch.
inline constexpr c_EightCounts kOnePixelOf[kFewColourNumbers] = {
    {std::uint64_t(1), 0},       {std::uint64_t(1) << 16, 0}, {std::uint64_t(1) << 32, 0}, {std::uint64_t(1) << 48, 0},
    {0, std::uint64_t(1)},       {0, std::uint64_t(1) << 16}, {0, std::uint64_t(1) << 32}, {0, std::uint64_t(1) << 48}};

c_EightCounts c_EightCounts::OnePixelOf(std::uint32_t number)
{
    return kOnePixelOf[number];
}

// For rows whose numbers are all below kFewColourNumbers, from the counts of
// each column of the neighbourhood's rows.
void ScanStretchOfFewColours(const c_ScanRows& rows, const c_EightCounts* columns, int first, int end,
                             NumberRuns& out);

// For rows of any numbers. counts has an entry of 0 for each number; it is
// left so.
void ScanStretch(const c_ScanRows& rows, int first, int end, std::vector<std::uint16_t>& counts, NumberRuns& out);
