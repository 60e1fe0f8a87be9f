#include "palette/PaletteLog.h"

#include "common/NarrowText.h"

c_PaletteLog::c_PaletteLog()
    : m_File("palette.log", std::ios::out | std::ios::trunc)
{
}

void c_PaletteLog::EntryAdded(std::size_t index, const c_PaletteEntry& entry)
{
    m_File << "Added Palette Entry [" << index << "] \t" << EncodeNarrowText(entry.name)
           << " \tRED : " << static_cast<unsigned>(entry.colour.Red())
           << " \tGREEN : " << static_cast<unsigned>(entry.colour.Green())
           << " \tBLUE : " << static_cast<unsigned>(entry.colour.Blue()) << std::endl;
}

void c_PaletteLog::EmptyLine()
{
    m_File << "Read an empty line" << std::endl;
}

void c_PaletteLog::LoadSucceeded(const wxString& path)
{
    m_File << "Sucessfully Read File : " << EncodeNarrowText(path) << std::endl;
}

void c_PaletteLog::LoadFailed(const wxString& path)
{
    m_File << "Error Opening / Reading Palette File : " << EncodeNarrowText(path) << std::endl;
}
