/*
 * Presents finished map checks as text lines and as JSON. MapCheckReportLines builds the text with
 * the pixel each line leads to, and MapCheckReport joins just the texts, so the two cannot differ.
 * MapChecksJson gathers one object per map from MapJson, which draws on CoverageJson and
 * ProblemJson, and adds a verdict over all maps. In both forms coverage appears only for a map of
 * standard size.
 */
#include "check/CheckReport.h"

#include "common/MapSizes.h"

#include <nlohmann/json.hpp>

namespace
{
// The text is joined on rather than passed as the format, so a percent sign in it stays as it is.
// The cast makes the count match %llu whatever type the platform uses for 64 bits.
wxString CountLine(const c_MapProblem& problem)
{
    return problem.text + wxString::Format(" : %llu\n", static_cast<unsigned long long>(problem.count));
}

// These words are the "kind" values of the JSON. Without a default case, compilers can warn when a
// new kind is not handled.
const char* KindName(c_ProblemKind kind)
{
    switch (kind)
    {
    case c_ProblemKind::WrongSize:
        return "wrong size";
    case c_ProblemKind::OffPalette:
        return "off palette";
    case c_ProblemKind::SmallRegions:
        return "small regions";
    case c_ProblemKind::Touching:
        return "touching";
    }
    return "";
}

// The JSON library takes strings to be UTF-8. The result is a copy because the buffer from
// utf8_str is temporary.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
}

std::vector<c_ReportLine> MapCheckReportLines(const c_MapCheck& check)
{
    std::vector<c_ReportLine> lines{{"Map : " + check.title + "\n"}, {MapSizeLine(check.width, check.height)}};
    if (check.standardSize)
    {
        lines.push_back({CoverageHeadingLine(check.title)});
        for (const c_CoverageRow& row : check.coverage.rows)
            lines.push_back({CoverageRowLine(check.coverage, row)});
        lines.push_back({OffPaletteCountLine(check.offPalette.pixels)});
    }
    for (const c_MapProblem& problem : check.problems)
    {
        // A problem may come without positions; its line then leads nowhere and the default
        // position is only a filler.
        const bool located = !problem.positions.empty();
        const c_MapPosition first = located ? problem.positions[0] : c_MapPosition();
        // A wrong size concerns the whole map, so its line has no pixel to lead to.
        if (problem.kind == c_ProblemKind::WrongSize)
            lines.push_back({problem.text + "\n"});
        else if (problem.kind == c_ProblemKind::OffPalette)
            lines.push_back({FirstOffPalettePixelLine(first.x, first.y), located, first});
        else
        {
            // The heading leads to the same pixel as the first position line below it. Its count
            // is the problem's own figure, not the number of positions listed.
            lines.push_back({CountLine(problem), located, first});
            for (const c_MapPosition& position : problem.positions)
                lines.push_back({wxString::Format("  X : %u Y : %u\n", position.x, position.y), true, position});
        }
    }
    // Counts the problems, not what each one counted: a single small-regions problem with a count
    // of 40 still gives "1 problem".
    lines.push_back({check.Passed() ? wxString("Result : PASSED\n")
                                    : wxString::Format("Result : FAILED (%zu problem%s)\n", check.problems.size(),
                                                     check.problems.size() == 1 ? "" : "s")});
    return lines;
}

wxString MapCheckReport(const c_MapCheck& check)
{
    wxString report;
    for (const c_ReportLine& line : MapCheckReportLines(check))
        report += line.text;
    return report;
}

namespace
{
nlohmann::json CoverageJson(const c_BiomeCoverage& coverage)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const c_CoverageRow& row : coverage.rows)
    {
        // The percentage is stored as the text ShareText gives, not as a number.
        nlohmann::json item{{"name", Utf8(row.name)}, {"pixels", row.pixels},
                            {"percent", Utf8(coverage.ShareText(row))}};
        // A row without a colour lacks the key altogether, rather than having a null.
        if (row.hasColour)
            item["colour"] = {row.red, row.green, row.blue};
        rows.push_back(item);
    }
    return rows;
}

nlohmann::json ProblemJson(const c_MapProblem& problem)
{
    // Made an array explicitly, since a default json value is null and a problem without positions
    // should show an empty list.
    nlohmann::json positions = nlohmann::json::array();
    for (const c_MapPosition& position : problem.positions)
        positions.push_back({{"x", position.x}, {"y", position.y}});
    return {{"kind", KindName(problem.kind)}, {"text", Utf8(problem.text)}, {"count", problem.count},
            {"positions", positions}};
}

nlohmann::json MapJson(const c_CheckedMap& map)
{
    const c_MapCheck& check = map.check;
    nlohmann::json json{{"file", Utf8(check.title)}};
    // The check of an unread map has no results to show, so only its title is used.
    if (!map.error.empty())
    {
        // Goes in without conversion; bytes that are not UTF-8 are dealt with when MapChecksJson
        // dumps the document.
        json["error"] = map.error;
        json["passed"] = false;
        return json;
    }
    json["width"] = check.width;
    json["height"] = check.height;
    json["standardSize"] = check.standardSize;
    if (check.standardSize)
    {
        json["coverage"] = CoverageJson(check.coverage);
        json["offPalettePixels"] = check.offPalette.pixels;
    }
    nlohmann::json problems = nlohmann::json::array();
    for (const c_MapProblem& problem : check.problems)
        problems.push_back(ProblemJson(problem));
    json["problems"] = problems;
    json["passed"] = check.Passed();
    return json;
}
}

std::string MapChecksJson(const std::vector<c_CheckedMap>& maps)
{
    nlohmann::json all{{"maps", nlohmann::json::array()}};
    bool passed = true;
    for (const c_CheckedMap& map : maps)
    {
        all["maps"].push_back(MapJson(map));
        // A map that could not be read counts as failed. The loop still runs to the end so that
        // every map is listed; with no maps at all the verdict is true.
        passed = passed && map.error.empty() && map.check.Passed();
    }
    all["passed"] = passed;
    // Bytes that are not UTF-8 (a file name) are replaced, not thrown on.
    return all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
