/*
 * Puts the result of a comparison into words, as report lines for display, as one text or as JSON.
 * MapDiffReportLines decides wording and order, and MapDiffReport only joins its texts, so a
 * change there shows in both. The JSON is built separately from the same c_MapDiff and has to be
 * kept in step by hand. Both take the percentage from DiffShareText, so they show the same
 * rounding.
 */
#include "check/DiffReport.h"

#include "common/MapSizes.h"

#include <nlohmann/json.hpp>

namespace
{
std::uint64_t TotalPixels(const c_MapDiff& diff)
{
    // Widened before the multiplication, which could overflow in 32 bits.
    return std::uint64_t(diff.width) * diff.height;
}

wxString Count(std::uint64_t count)
{
    return wxString::Format("%llu", static_cast<unsigned long long>(count));
}

wxString Pixels(std::uint64_t count)
{
    return Count(count) + (count == 1 ? " pixel" : " pixels");
}

wxString PairText(const c_MapDiff& diff, const c_BiomePair& pair)
{
    return diff.NameOf(pair.from) + wxString::FromUTF8(" \xE2\x86\x92 ") + diff.NameOf(pair.to);
}

wxString AreaLine(const c_MapDiff& diff, const c_ChangedArea& area, std::size_t number)
{
    return wxString::Format("  Area %zu : ", number) + Pixels(area.pixels)
        + wxString::Format(", X %u to %u, Y %u to %u, mostly ", area.left, area.right, area.top, area.bottom)
        + PairText(diff, area.mainChange) + "\n";
}

// JSON text has to be UTF-8 whatever the locale, so names are converted here and not with the
// narrow encoding used for the console.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
}

// Works in whole numbers, so the result does not depend on floating point or on the locale's
// decimal sign.
wxString DiffShareText(std::uint64_t pixels, std::uint64_t totalPixels)
{
    if (totalPixels == 0)
        return "0.00";
    // Hundredths of a percent, rounded half up by adding half the divisor: 2 of 3 pixels give
    // 40003 / 6 = 6667, shown as 66.67. A very small share rounds to 0.00 although pixels changed,
    // so equality must be asked of Equal, not read from this text.
    const std::uint64_t hundredths = (pixels * 20000 + totalPixels) / (2 * totalPixels);
    return wxString::Format("%llu.%02llu", static_cast<unsigned long long>(hundredths / 100),
                            static_cast<unsigned long long>(hundredths % 100));
}

std::vector<c_ReportLine> MapDiffReportLines(const c_MapDiff& diff, const c_DiffTitles& titles)
{
    const wxString size = MapSizeLine(diff.width, diff.height);
    // One size serves both maps, as the comparison holds a single width and height.
    std::vector<c_ReportLine> lines{{"Old : " + titles.oldMap + "\n"}, {size}, {"New : " + titles.newMap + "\n"},
                                    {size}};
    lines.push_back({"Changed pixels : " + Count(diff.changedPixels) + " ("
                     + DiffShareText(diff.changedPixels, TotalPixels(diff)) + " %)\n"});
    // Equal maps have no changes or areas to list, so the report ends here with its verdict.
    if (diff.Equal())
    {
        lines.push_back({"Result : EQUAL\n"});
        return lines;
    }
    lines.push_back({wxString::FromUTF8("Changes (from \xE2\x86\x92 to) :\n")});
    for (const c_BiomeChange& change : diff.changes)
        lines.push_back({"  " + PairText(diff, change.pair) + " : " + Pixels(change.pixels) + "\n"});
    lines.push_back({"Changed areas : " + Count(diff.areaCount) + "\n"});
    for (std::size_t i = 0; i < diff.largestAreas.size(); ++i)
    {
        const c_ChangedArea& area = diff.largestAreas[i];
        // Halves are rounded down: left 10 and right 13 give 11. The middle of the box need not be
        // a changed pixel, for example in a ring or an L shape.
        const c_MapPosition middle{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        // Areas are numbered from 1 in the order the comparison lists them.
        lines.push_back({AreaLine(diff, area, i + 1), true, middle});
    }
    if (diff.SmallerAreas() > 0)
    {
        const std::uint64_t smaller = diff.SmallerAreas();
        lines.push_back({"  and " + Count(smaller) + (smaller == 1 ? " smaller area\n" : " smaller areas\n")});
    }
    lines.push_back({"Result : CHANGED\n"});
    return lines;
}

wxString MapDiffReport(const c_MapDiff& diff, const c_DiffTitles& titles)
{
    wxString report;
    for (const c_ReportLine& line : MapDiffReportLines(diff, titles))
        report += line.text;
    return report;
}

std::string MapDiffJson(const c_MapDiff& diff, const c_DiffTitles& titles)
{
    // Made an array from the start, so that equal maps give [] and not null; the ordered type
    // keeps the keys in the order written here.
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    for (const c_BiomeChange& change : diff.changes)
        changes.push_back({{"from", Utf8(diff.NameOf(change.pair.from))},
                           {"to", Utf8(diff.NameOf(change.pair.to))},
                           {"pixels", change.pixels}});
    nlohmann::ordered_json areas = nlohmann::ordered_json::array();
    for (const c_ChangedArea& area : diff.largestAreas)
        areas.push_back({{"pixels", area.pixels},
                         {"left", area.left},
                         {"top", area.top},
                         {"right", area.right},
                         {"bottom", area.bottom},
                         {"from", Utf8(diff.NameOf(area.mainChange.from))},
                         {"to", Utf8(diff.NameOf(area.mainChange.to))}});
    // The percentage is a string, which keeps its two decimals; the pixel counts beside it are
    // numbers for exact sums.
    const nlohmann::ordered_json json{
        {"old", {{"file", Utf8(titles.oldMap)}, {"width", diff.width}, {"height", diff.height}}},
        {"new", {{"file", Utf8(titles.newMap)}, {"width", diff.width}, {"height", diff.height}}},
        {"equal", diff.Equal()},
        {"pixels", TotalPixels(diff)},
        {"changedPixels", diff.changedPixels},
        {"percent", Utf8(DiffShareText(diff.changedPixels, TotalPixels(diff)))},
        {"changes", changes},
        {"areaCount", diff.areaCount},
        {"areas", areas},
        {"smallerAreas", diff.SmallerAreas()}};
    // Bytes that are not UTF-8 (a file name) are replaced, not thrown on.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
