#pragma once

#include "check/MapCheck.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The report of one map, in lines: the size and coverage lines exactly as
// the map windows log them, then each problem with its count and first
// positions, then the verdict.
wxString MapCheckReport(const c_MapCheck& check);

// The same report line by line (each ending in a line end), with the pixel
// each problem's line and each position's line leads to.
struct c_ReportLine
{
    wxString text;
    bool hasPosition = false;
    c_MapPosition position = {};
};
std::vector<c_ReportLine> MapCheckReportLines(const c_MapCheck& check);

// The same for every map as one JSON document (UTF-8). A map that could not
// be read has its error and nothing else.
struct c_CheckedMap
{
    c_MapCheck check;
    std::string error;
};
std::string MapChecksJson(const std::vector<c_CheckedMap>& maps);
