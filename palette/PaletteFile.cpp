// Load and Save of c_Palette: the palette file, four lines per entry (name,
// red, green, blue), in the locale's narrow encoding.
#include "palette/Palette.h"

#include "common/DecimalNumber.h"
#include "common/RegularFile.h"
#include "common/SafeFileWriter.h"
#include "common/TextLines.h"
#include "common/NarrowText.h"
#include "palette/PaletteLog.h"

#include <fstream>
#include <optional>

namespace
{
enum class c_EntryRead
{
    Entry,
    EndOfPalette,
    Failed
};

// Nothing when the line is missing or holds no number in the 32-bit range.
// Any other value is kept modulo 256, the way the files have always been read.
std::optional<std::uint8_t> ReadComponent(std::istream& in)
{
    std::string line;
    if (!ReadTextLine(in, line))
        return std::nullopt;
    const std::optional<std::int32_t> value = ParseDecimalInt32(line);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(*value) & 0xFFu);
}

c_EntryRead ReadEntry(std::istream& in, c_PaletteEntry& entry)
{
    std::string nameLine;
    const bool gotLine = ReadTextLine(in, nameLine);
    // A read error (a folder, a failing disk) must not pass for the end.
    if (in.bad())
        return c_EntryRead::Failed;
    if (!gotLine)
        return c_EntryRead::EndOfPalette;
    entry.name = DecodeNarrowText(nameLine);
    // A file passed twice through a line end conversion ends its lines in
    // CR CR LF. Every carriage return at the end belongs to the line end:
    // a name of carriage returns alone would save as an empty line, which
    // ends the palette when the file is read back.
    while (entry.name.EndsWith("\r"))
        entry.name.RemoveLast();
    if (entry.name.empty())
        return c_EntryRead::EndOfPalette;
    const auto red = ReadComponent(in);
    const auto green = ReadComponent(in);
    const auto blue = ReadComponent(in);
    if (!red || !green || !blue)
        return c_EntryRead::Failed;
    entry.colour.Set(*red, *green, *blue);
    return c_EntryRead::Entry;
}

std::string FormatEntry(const c_PaletteEntry& entry)
{
    return EncodeNarrowText(entry.name) + "\n" + std::to_string(entry.colour.Red()) + "\n"
        + std::to_string(entry.colour.Green()) + "\n" + std::to_string(entry.colour.Blue()) + "\n";
}
}

bool c_Palette::Load(const wxString& path, bool writeLog)
{
    // The log is opened (and emptied) first so that it also tells of a file
    // that cannot be opened.
    c_PaletteLog log(writeLog);
    std::ifstream file;
    entries.clear();
    error = true;
    if (!OpenRegularFile(NativePath(path), file))
    {
        log.LoadFailed(path);
        return error;
    }
    while (!file.eof())
    {
        c_PaletteEntry entry;
        const c_EntryRead outcome = ReadEntry(file, entry);
        if (outcome == c_EntryRead::Failed)
        {
            entries.clear();
            log.LoadFailed(path);
            return error;
        }
        if (outcome == c_EntryRead::EndOfPalette)
        {
            log.EmptyLine();
            break;
        }
        entries.push_back(entry);
        log.EntryAdded(entries.size() - 1, entry);
    }
    error = false;
    log.LoadSucceeded(path);
    return error;
}

bool c_Palette::Save(const wxString& path)
{
    error = true;
    const std::string fileName = NativePath(path);
    if (fileName.empty())
    {
        saveError = path.empty() ? "no file name given"
                                 : "the file name cannot be written in the current locale's encoding";
        return error;
    }
    // Written beside the target and moved over it at the end, so a failed
    // save leaves the previous file as it was.
    c_SafeFileWriter writer(fileName);
    bool written = writer.IsOpen();
    for (std::size_t i = 0; written && i < entries.size(); ++i)
        written = writer.Write(FormatEntry(entries[i]));
    if (!written || !writer.Commit())
    {
        saveError = writer.Error();
        return error;
    }
    saveError.clear();
    error = false;
    return error;
}
