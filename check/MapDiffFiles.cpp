/*
 * Drives a comparison of two maps delivered row by row: each pair of rows goes to a c_MapDiffer,
 * and the changed spans go on to an optional listener. OpenMapRows makes a row source of a PNG
 * file, and c_MapFilePair holds two of them, each with its own error text. Sources are asked for
 * one row past the last, which is where a file is finished off.
 */
#include "check/MapDiffFiles.h"

#include "check/MapDiffer.h"
#include "check/RowReadAhead.h"
#include "common/MapSizes.h"

namespace
{
std::string SizeText(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}
}

std::string DifferentSizesText(std::uint32_t oldWidth, std::uint32_t oldHeight, std::uint32_t newWidth,
                               std::uint32_t newHeight)
{
    return "the maps differ in size: the old one is " + SizeText(oldWidth, oldHeight) + ", the new one "
        + SizeText(newWidth, newHeight);
}

bool DiffMapRows(std::uint32_t width, std::uint32_t height, const MapRowSource& oldRows, const MapRowSource& newRows,
                 const c_Palette& palette, const DiffRowListener& listener, c_MapDiff& diff, std::string& error)
{
    c_MapDiffer differ(width, height, palette);
    c_RowReadAhead older(height, oldRows);
    std::vector<std::uint32_t> oldRow;
    std::vector<std::uint32_t> newRow;
    // With height 3, rows 0 to 2 are compared and y = 3 only lets the sources report a fault at
    // the end of their data, before diff is filled in.
    for (std::uint32_t y = 0; y <= height; ++y)
    {
        if (!older.Next(y, oldRow) || !newRows(y, newRow))
        {
            if (error.empty())
                error = "a map cannot be read";
            return false;
        }
        if (y == height)
            break;
        // The spans live in the differ's buffer until the next AddRows, so a listener must copy
        // what it wants to keep.
        const std::vector<c_ChangeSpan>& spans = differ.AddRows(oldRow, newRow);
        if (listener && !listener(y, newRow, spans))
            return false;
    }
    // Written only here, so a failed or stopped comparison leaves the caller's diff untouched.
    diff = differ.Finish();
    return true;
}

bool OpenMapRows(const std::string& path, c_PngRowReader& reader, MapRowSource& rows, std::string& error)
{
    if (!reader.Open(path))
    {
        error = path + ": " + reader.Error();
        return false;
    }
    const std::uint32_t width = reader.Width();
    const std::uint32_t height = reader.Height();
    // Checked before any row is read. A side of exactly kLargestMapSide is accepted.
    if (width > kLargestMapSide || height > kLargestMapSide)
    {
        error = path + ": " + SizeText(width, height) + " is larger than the largest map, "
            + SizeText(kLargestMapSide, kLargestMapSide);
        return false;
    }
    if (!reader.Start())
    {
        error = path + ": " + reader.Error();
        return false;
    }
    // A damaged file says so in the row that shows it.
    rows = [&reader, height, path, &error](std::uint32_t y, std::vector<std::uint32_t>& row) {
        // The reader keeps its own place and y only tells rows from the end, so the calls must
        // come once per row and in order.
        if (y < height ? reader.NextRow(row) : reader.Finish())
            return true;
        error = path + ": " + reader.Error();
        return false;
    };
    return true;
}

bool c_MapFilePair::Open(const std::string& oldPath, const std::string& newPath, std::string& error)
{
    if (!OpenMapRows(oldPath, m_Old, m_OldRows, m_OldError) || !OpenMapRows(newPath, m_New, m_NewRows, m_NewError))
    {
        // The second file is not opened when the first fails, so for a fresh pair only one of
        // these texts is filled.
        error = m_OldError + m_NewError;
        return false;
    }
    if (m_Old.Width() != m_New.Width() || m_Old.Height() != m_New.Height())
    {
        error = DifferentSizesText(m_Old.Width(), m_Old.Height(), m_New.Width(), m_New.Height());
        return false;
    }
    return true;
}

bool c_MapFilePair::Diff(const c_Palette& palette, const DiffRowListener& listener, c_MapDiff& diff,
                         std::string& error)
{
    // Kept apart from error, so that the general text comes last and a listener's own message is
    // not overwritten.
    std::string unread;
    if (DiffMapRows(Width(), Height(), m_OldRows, m_NewRows, palette, listener, diff, unread))
        return true;
    // The older map is read ahead: a fault further on in it may be found
    // before one in the new map, but is not the reason.
    if (!m_NewError.empty())
        error = m_NewError;
    else if (!m_OldError.empty())
        error = m_OldError;
    else if (!unread.empty())
        error = unread;
    // Otherwise the listener stopped, and said why.
    return false;
}

bool DiffMapFiles(const std::string& oldPath, const std::string& newPath, const c_Palette& palette,
                  const DiffRowListener& listener, c_MapDiff& diff, std::string& error)
{
    c_MapFilePair maps;
    return maps.Open(oldPath, newPath, error) && maps.Diff(palette, listener, diff, error);
}
