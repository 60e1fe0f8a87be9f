/*
 * Formats the events of a palette load as log lines, one per call, and passes them to the log
 * file; names and paths are first converted to narrow text.
 */
#include "palette/PaletteLog.h"

#include "common/NarrowText.h"

#include <string>

void c_PaletteLog::EntryAdded(std::size_t index, const c_PaletteEntry& entry)
{
    // std::to_string takes the colour bytes as integers, so they appear as decimal numbers, not
    // characters.
    m_File.Line("Added Palette Entry [" + std::to_string(index) + "] \t" + EncodeNarrowText(entry.name)
                + " \tRED : " + std::to_string(entry.colour.Red()) + " \tGREEN : "
                + std::to_string(entry.colour.Green()) + " \tBLUE : " + std::to_string(entry.colour.Blue()));
}

void c_PaletteLog::EmptyLine()
{
    m_File.Line("Read an empty line");
}

void c_PaletteLog::LoadSucceeded(const wxString& path)
{
    m_File.Line("Sucessfully Read File : " + EncodeNarrowText(path));
}

void c_PaletteLog::LoadFailed(const wxString& path)
{
    m_File.Line("Error Opening / Reading Palette File : " + EncodeNarrowText(path));
}
