#pragma once

#include "palette/Palette.h"

#include <wx/string.h>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// What a rules file asks of a map, as written: entry names are matched to a
// palette only when a map is checked.
struct c_CheckRules
{
    struct c_NeverTouching
    {
        wxString first;
        wxString second;
        int line = 0;
    };

    // 0 when the file sets no smallest region.
    std::uint64_t smallestRegion = 0;
    bool smallestRegionIgnoresUnpainted = false;
    std::vector<c_NeverTouching> neverTouching;
};

// Reads a rules file: one rule a line, "#" starts a comment line, blank
// lines are skipped.
//   smallest region = 64
//   smallest region = 64 not counting Unpainted
//   never touching = Snow | Burnt
// False with "line N: why" in error for the first line that cannot be read.
bool ParseCheckRules(std::istream& in, c_CheckRules& rules, std::string& error);
bool LoadCheckRules(const std::string& path, c_CheckRules& rules, std::string& error);

// A pair of colours that must never touch, and how the report names it.
struct c_ColourPair
{
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    wxString text;
};

// The colour of each name: the first palette entry of that name, or black
// for "Unpainted". False with "line N: why" in error for a name the palette
// does not have.
bool ResolveNeverTouching(const c_CheckRules& rules, const c_Palette& palette, std::vector<c_ColourPair>& pairs,
                          std::string& error);
