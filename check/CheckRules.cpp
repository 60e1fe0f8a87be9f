/*
 * Reads check rules from text, one "key = value" to a line, and later turns the biome names in
 * them into colours. LoadCheckRules opens the file and ParseCheckRules passes each line to
 * ParseLine, which picks the parser for its key; the first bad line ends the reading. Names are
 * not looked up while parsing. ResolveNeverTouching does that once a palette is at hand, using the
 * line number kept with each rule for its errors.
 */
#include "check/CheckRules.h"

#include "common/NarrowText.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "palette/BiomeName.h"
#include "raster/PackedColour.h"

#include <fstream>

namespace
{
constexpr const char* kSmallestRegion = "smallest region";
constexpr const char* kNeverTouching = "never touching";
constexpr const char* kNotCountingUnpainted = "not counting Unpainted";

// Takes a copy because Trim changes the string in place; true trims the right end and false the
// left.
wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Twelve digits at most keep the value below 10^12, so the sum cannot overflow 64 bits. Signs and
// inner spaces are refused, "007" gives 7, and zero fails at the end.
bool ParseCount(const wxString& text, std::uint64_t& count)
{
    if (text.empty() || text.length() > 12)
        return false;
    count = 0;
    for (const wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + static_cast<unsigned>(c.GetValue() - '0');
    }
    return count > 0;
}

bool ParseSmallestRegion(wxString value, c_CheckRules& rules, std::string& why)
{
    // On a match EndsWith also cuts the ending off: "40 not counting Unpainted" leaves "40 ",
    // which is then trimmed and parsed. A later line with this key replaces both settings, so one
    // without the ending turns the flag off again.
    rules.smallestRegionIgnoresUnpainted = value.EndsWith(kNotCountingUnpainted, &value);
    if (!ParseCount(Trimmed(value), rules.smallestRegion))
    {
        why = "the smallest region must be a whole number of pixels from 1 up, optionally followed by \""
            + std::string(kNotCountingUnpainted) + "\"";
        return false;
    }
    return true;
}

bool ParseNeverTouching(const wxString& value, int line, c_CheckRules& rules, std::string& why)
{
    const int bar = value.Find('|');
    c_CheckRules::c_NeverTouching pair{Trimmed(value.Left(bar)), Trimmed(value.Mid(bar + 1)), line};
    // "A | B | C" splits at the first bar and leaves "B | C" as the second name, which the last
    // test refuses. Without a bar the split means nothing, but the pair is dropped here.
    if (bar == wxNOT_FOUND || pair.first.empty() || pair.second.empty() || pair.second.Find('|') != wxNOT_FOUND)
    {
        why = "never touching needs two entry names with \"|\" between them";
        return false;
    }
    rules.neverTouching.push_back(pair);
    return true;
}

bool ParseLine(const wxString& text, int line, c_CheckRules& rules, std::string& why)
{
    // Only the first equals sign splits the line, so a biome name may contain one. Keys must match
    // in case.
    const int equals = text.Find('=');
    const wxString key = Trimmed(text.Left(equals));
    const wxString value = Trimmed(text.Mid(equals + 1));
    if (equals != wxNOT_FOUND && key == kSmallestRegion)
        return ParseSmallestRegion(value, rules, why);
    if (equals != wxNOT_FOUND && key == kNeverTouching)
        return ParseNeverTouching(value, line, rules, why);
    why = "expected \"" + std::string(kSmallestRegion) + " = N\" or \"" + kNeverTouching + " = NAME | NAME\"";
    return false;
}

std::string AtLine(int line, const std::string& why)
{
    return "line " + std::to_string(line) + ": " + why;
}
}

bool ParseCheckRules(std::istream& in, c_CheckRules& rules, std::string& error)
{
    // A key missing from the text gets its default, not the value of an earlier load.
    rules = c_CheckRules();
    std::string bytes;
    // Skipped lines are counted too, so the numbers in errors match the file.
    for (int line = 1; ReadTextLine(in, bytes); ++line)
    {
        const wxString text = Trimmed(DecodeNarrowText(bytes));
        // "#" marks a comment only at the start of a line; after a value it is read as part of
        // that value.
        if (text.empty() || text.StartsWith("#"))
            continue;
        std::string why;
        if (!ParseLine(text, line, rules, why))
        {
            error = AtLine(line, why);
            return false;
        }
    }
    // ReadTextLine's false ends the loop both at the end of the text and on a read error; bad()
    // tells them apart.
    if (in.bad())
    {
        error = "the file cannot be read";
        return false;
    }
    return true;
}

bool LoadCheckRules(const std::string& path, c_CheckRules& rules, std::string& error)
{
    std::ifstream file;
    if (!OpenRegularFile(path, file))
    {
        error = "cannot be opened as a file";
        return false;
    }
    return ParseCheckRules(file, rules, error);
}

namespace
{
// The palette is searched first, so an entry that bears the Unpainted name gives its own colour.
// Otherwise that name means black. Names must match exactly, and the first of equal names counts.
bool ColourNamed(const wxString& name, const c_Palette& palette, std::uint32_t& colour)
{
    for (const c_PaletteEntry& entry : palette.entries)
        if (entry.name == name)
        {
            colour = PackedColourOf(entry.colour);
            return true;
        }
    colour = kPackedBlack;
    return name == kUnpaintedName;
}
}

bool ResolveNeverTouching(const c_CheckRules& rules, const c_Palette& palette, std::vector<c_ColourPair>& pairs,
                          std::string& error)
{
    pairs.clear();
    for (const c_CheckRules::c_NeverTouching& rule : rules.neverTouching)
    {
        c_ColourPair pair{0, 0, rule.first + " touches " + rule.second};
        // The test compares addresses, not texts, so a rule naming one biome twice still fills
        // both halves of the pair.
        for (const wxString* name : {&rule.first, &rule.second})
            if (!ColourNamed(*name, palette, name == &rule.first ? pair.first : pair.second))
            {
                error = AtLine(rule.line, "the palette has no entry named \"" + EncodeNarrowText(*name) + "\"");
                return false;
            }
        pairs.push_back(pair);
    }
    return true;
}
