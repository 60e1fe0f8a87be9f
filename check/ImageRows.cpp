/*
 * Feeds a map held in memory to the same row-by-row checker that files go through. ImageRows packs
 * one row on request, and CheckMapImage passes the rows from top to bottom and finishes the
 * checker after the last.
 */
#include "check/ImageRows.h"

#include "check/MapChecker.h"
#include "common/MapSizes.h"
#include "raster/PackedColour.h"

MapRowSource ImageRows(const wxImage& image)
{
    // Holds the image by reference, so the image must outlive the returned function. A row past
    // the bottom leaves the buffer as it was.
    return [&image](std::uint32_t y, std::vector<std::uint32_t>& row) {
        const std::uint32_t width = static_cast<std::uint32_t>(image.GetWidth());
        if (y >= static_cast<std::uint32_t>(image.GetHeight()))
            return true;
        row.resize(width);
        // wxImage keeps three bytes a pixel without padding between rows, so row 2 of a map 100
        // wide starts at byte 600.
        const unsigned char* pixel = image.GetData() + std::size_t(y) * width * 3;
        for (std::uint32_t x = 0; x < width; ++x, pixel += 3)
            row[x] = PackedColour(pixel);
        return true;
    };
}

c_MapCheck CheckMapImage(const wxImage& image, const wxString& title, const c_CheckSettings& settings)
{
    c_MapCheck check;
    check.title = title;
    check.width = static_cast<std::uint32_t>(image.GetWidth());
    check.height = static_cast<std::uint32_t>(image.GetHeight());
    check.standardSize = IsStandardMapSize(check.width, check.height);
    c_MapChecker checker(check.width, settings);
    const MapRowSource rows = ImageRows(image);
    std::vector<std::uint32_t> row;
    for (std::uint32_t y = 0; y < check.height; ++y)
    {
        rows(y, row);
        checker.AddRow(row);
    }
    checker.Finish(check);
    return check;
}
