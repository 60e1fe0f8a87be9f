/*
 * Loads a text brush in stages: its lines fill scratchBrush, a copy of that takes in the picture
 * or points, and the finished copy joins the list. The lines must all be parsed first, since the
 * type picks the loader, the data file name says what to open and the sizes bound the points. A
 * key absent from the file keeps the value scratchBrush already had.
 */
#include "brushes/PaintBrushList.h"

#include "brushes/BrushImageFile.h"
#include "brushes/BrushLog.h"
#include "common/RegularFile.h"
#include "common/NarrowText.h"
#include "brushes/PointsFile.h"
#include "brushes/TextBrushKeys.h"
#include "common/TextLines.h"

#include <fstream>
#include <iostream>

namespace
{
// Applies every "[KEY] value" line to scratch. The key runs up to the first
// space, so a key line without one runs on into the next line.
bool ParseTextBrushLines(std::istream& in, const std::string& path, c_PaintBrush& scratch,
                         c_BrushLog& log)
{
    std::string key;
    std::string value;
    // "[TYPE] 1" splits at the first space into key "[TYPE]" and value "1"; later spaces belong to
    // the value, so a description may contain them.
    while (std::getline(in, key, ' ') && ReadTextLine(in, value))
    {
        const c_KeyResult result = ApplyTextBrushKey(scratch, key, value);
        if (result == c_KeyResult::UnknownKey)
            log.Line("** UNRECKOGNISED KEY ** : " + key + " \t VALUE : " + value);
        else if (result == c_KeyResult::BadNumber)
            log.Line("Invalid number for key " + key + " : " + value);
        if (result != c_KeyResult::Applied)
        {
            log.Line("Failed to parse text brush file " + path);
            return false;
        }
        log.Line("Parsed KEY : " + key + " \t VALUE : " + value);
    }
    // The loop also stops on a read error, which must not pass for the end of the file.
    if (in.bad())
    {
        log.Line("An error occurred reading the text based brush file : " + path);
        return false;
    }
    return true;
}

bool LoadPointBrushData(c_PaintBrush& brush, c_BrushLog& log)
{
    const std::string dataPath = EncodeFileName(brush.dataFileName);
    log.Line("Opening Points File " + dataPath);
    std::ifstream in;
    if (!OpenRegularFile(dataPath, in))
    {
        log.Line("Error Opening Points File " + dataPath);
        return false;
    }
    // The sizes just parsed are the limits: with a width of 64, x may run from 0 to 64. ReadPoints
    // appends, which works because no key puts points into the scratch brush.
    if (!ReadPoints(in, brush.imageSizeX, brush.imageSizeY, log, brush.points))
        return false;
    brush.pointCount = static_cast<std::int32_t>(brush.points.size());
    log.Line("Sucessfully read Points File, Points Read : " + std::to_string(brush.pointCount));
    return true;
}

bool LoadBrushData(c_PaintBrush& brush, const std::string& path, c_BrushLog& log)
{
    switch (brush.type)
    {
    case BRUSH_TYPE_IMAGE:
        // A failed read is reported by the image library itself.
        if (!LoadBrushImage(brush.dataFileName, brush.image))
            return false;
        brush.pointCount = 0;
        return true;
    case BRUSH_TYPE_POINTS:
        return LoadPointBrushData(brush, log);
    // Type 0 ends here too, as when no [TYPE] line has ever been parsed.
    default:
        log.Line("An error occurred parsing text based brush file : " + path);
        log.Close();
        std::cerr << "Error parsing text based brush file" << '\n';
        return false;
    }
}
}

bool c_PaintBrushList::ParseKey(const std::string& key, const std::string& value)
{
    // Shares scratchBrush with LoadTextBrush, so a value stored here carries over into the next
    // file loaded unless that file sets the same key.
    return ApplyTextBrushKey(scratchBrush, key, value) == c_KeyResult::Applied;
}

bool c_PaintBrushList::LoadTextBrush(const std::string& path)
{
    c_BrushLog log;
    std::ifstream in;
    if (!OpenRegularFile(path, in))
    {
        log.Line("An error occurred opening the text based brush file : " + path);
        log.Close();
        std::cerr << "Error opening the text based brush file  : " << path << '\n';
        return false;
    }
    if (!ParseTextBrushLines(in, path, scratchBrush, log))
    {
        // Half a file's values must not leak into the next brush loaded.
        scratchBrush = c_PaintBrush();
        return false;
    }
    log.Line("Finished Parsing the text brush file");
    in.close();

    // Working on a copy keeps the picture, points and file name out of scratchBrush, which would
    // otherwise hand them on to the next brush.
    c_PaintBrush brush = scratchBrush;
    brush.brushFileName = DecodeFileName(path);
    if (!LoadBrushData(brush, path, log))
        return false;
    Add(brush);
    return true;
}
