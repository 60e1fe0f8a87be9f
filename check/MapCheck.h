#pragma once

#include "check/CheckRules.h"
#include "palette/BiomeCoverage.h"
#include "palette/OffPalettePixels.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// A pixel of a map, column x of row y.
struct c_MapPosition
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

enum class c_ProblemKind
{
    WrongSize,
    OffPalette,
    SmallRegions,
    Touching
};

// One thing wrong with a map: what, how many times, and where first.
struct c_MapProblem
{
    static constexpr std::size_t kPositionsShown = 10;

    c_ProblemKind kind = c_ProblemKind::WrongSize;
    wxString text;
    std::uint64_t count = 0;
    // Up to kPositionsShown, in row order.
    std::vector<c_MapPosition> positions;
};

// What checking one map found.
struct c_MapCheck
{
    wxString title;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // False for a size the map windows refuse to open; nothing else is
    // checked then.
    bool standardSize = false;
    c_BiomeCoverage coverage;
    c_OffPaletteCount offPalette;
    std::vector<c_MapProblem> problems;

    bool Passed() const { return problems.empty(); }
};

// The rules as a check applies them to one palette.
struct c_CheckSettings
{
    c_Palette palette;
    c_CheckRules rules;
    std::vector<c_ColourPair> neverTouching;
};

// How the report names regions under the smallest size.
wxString SmallRegionsText(std::uint64_t smallestRegion, bool ignoresUnpainted);

// Checks a map read row by row from a PNG file. False with the reason in
// error when the file cannot be read; the result then holds only what was
// read before.
bool CheckMapFile(const std::string& path, const wxString& title, const c_CheckSettings& settings,
                  c_MapCheck& check, std::string& error);
