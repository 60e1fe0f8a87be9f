#pragma once

#include "check/BiomeMasks.h"
#include "check/ChangedAreaTracker.h"
#include "check/MapDiff.h"
#include "png/PngRowReader.h"
#include "palette/Palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Hears of each row of a comparison: the new map's row and its changed
// spans. False stops the comparison; the error is then the listener's.
using DiffRowListener = std::function<bool(std::uint32_t y, const std::vector<std::uint32_t>& newRow,
                                           const std::vector<c_ChangeSpan>& spans)>;

// Compares two maps of width x height read row by row, once, in order.
// False with the reason in error when a row cannot be read or the
// listener stops.
bool DiffMapRows(std::uint32_t width, std::uint32_t height, const MapRowSource& oldRows, const MapRowSource& newRows,
                 const c_Palette& palette, const DiffRowListener& listener, c_MapDiff& diff, std::string& error);

// Opens a map file for reading row by row: false with the reason (naming
// the file) when it cannot be read or is wider or taller than the largest
// map. rows reads from reader and reports into error, which must both
// outlive it.
bool OpenMapRows(const std::string& path, c_PngRowReader& reader, MapRowSource& rows, std::string& error);

// Two map files of one size opened for a comparison, neither ever held
// whole.
class c_MapFilePair
{
public:
    // False with the reason when a file cannot be read or the sizes differ.
    bool Open(const std::string& oldPath, const std::string& newPath, std::string& error);
    std::uint32_t Width() const { return m_Old.Width(); }
    std::uint32_t Height() const { return m_Old.Height(); }
    // Once, after Open.
    bool Diff(const c_Palette& palette, const DiffRowListener& listener, c_MapDiff& diff, std::string& error);

private:
    c_PngRowReader m_Old;
    c_PngRowReader m_New;
    MapRowSource m_OldRows;
    MapRowSource m_NewRows;
    // Each read on a thread of its own.
    std::string m_OldError;
    std::string m_NewError;
};

bool DiffMapFiles(const std::string& oldPath, const std::string& newPath, const c_Palette& palette,
                  const DiffRowListener& listener, c_MapDiff& diff, std::string& error);

// Why two maps cannot be compared.
std::string DifferentSizesText(std::uint32_t oldWidth, std::uint32_t oldHeight, std::uint32_t newWidth,
                               std::uint32_t newHeight);
