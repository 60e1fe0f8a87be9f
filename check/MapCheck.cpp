/*
 * Checks a PNG map while reading it, one row at a time, so the whole picture need not be held. The
 * size is judged from the opened file first, and only a standard size goes on to the rows. The
 * checker's result is taken after the reader has finished without error.
 */
#include "check/MapCheck.h"

#include "check/MapChecker.h"
#include "png/PngRowReader.h"
#include "check/RowPipe.h"
#include "common/MapSizes.h"

wxString SmallRegionsText(std::uint64_t smallestRegion, bool ignoresUnpainted)
{
    return wxString::Format("Regions smaller than %llu pixels", static_cast<unsigned long long>(smallestRegion))
        + (ignoresUnpainted ? " (not counting Unpainted)" : "");
}

bool CheckMapFile(const std::string& path, const wxString& title, const c_CheckSettings& settings,
                  c_MapCheck& check, std::string& error)
{
    // Clears what an earlier check may have left in the caller's result.
    check = c_MapCheck();
    check.title = title;
    c_PngRowReader reader;
    if (!reader.Open(path))
    {
        error = reader.Error();
        return false;
    }
    check.width = reader.Width();
    check.height = reader.Height();
    check.standardSize = IsStandardMapSize(check.width, check.height);
    if (!check.standardSize)
    {
        check.problems.push_back({c_ProblemKind::WrongSize, kWrongMapSizeText, 1, {}});
        // A wrong size is a finding, not a failure to read, so the result is true with one problem
        // and no position.
        return true;
    }
    if (!reader.Start())
    {
        error = reader.Error();
        return false;
    }
    c_MapChecker checker(check.width, settings);
    // The first stage counts a row and fills runs from it; the second needs only those runs to
    // follow the regions.
    const RowFirstStage count = [&](const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs) {
        checker.CountRow(row, runs);
    };
    if (!ReadRowsInTwoStages(reader, check.height, count,
                             [&](const std::vector<c_RegionRun>& runs) { checker.TrackRegions(runs); }, error))
        return false;
    if (!reader.Finish())
    {
        error = reader.Error();
        return false;
    }
    checker.Finish(check);
    return true;
}
