#pragma once

#include "check/CheckReport.h"
#include "check/MapDiff.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The two maps of a comparison as the report names them.
struct c_DiffTitles
{
    wxString oldMap;
    wxString newMap;
};

// The share of the map's pixels in percent, with two decimals, as Biome
// Coverage writes it.
wxString DiffShareText(std::uint64_t pixels, std::uint64_t totalPixels);

// The report of a comparison line by line (each ending in a line end): the
// maps and their size, the changed pixels and their share, the from -> to
// table, the largest changed areas, each line of an area leading to the
// middle of its bounding box, and the verdict.
std::vector<c_ReportLine> MapDiffReportLines(const c_MapDiff& diff, const c_DiffTitles& titles);
wxString MapDiffReport(const c_MapDiff& diff, const c_DiffTitles& titles);

// The same as one JSON document (UTF-8).
std::string MapDiffJson(const c_MapDiff& diff, const c_DiffTitles& titles);
