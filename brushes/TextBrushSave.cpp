/*
 * Saves one brush of the list as a text brush file and a data file. SaveTextBrush checks the
 * request, writes the text lines to a safe writer, has the data file name vetted, and lets
 * c_DataFileSave write the picture or points. Both files are complete before either is committed,
 * the text file first. The brush is edited in place, so the file names it gains stay with it in
 * the list.
 */
#include "brushes/PaintBrushList.h"

#include "brushes/BrushImageFile.h"
#include "brushes/BrushLog.h"
#include "brushes/DataFileGuard.h"
#include "common/NarrowText.h"
#include "brushes/PointsFile.h"
#include "common/SafeFileWriter.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <vector>

namespace
{
// The single space is where the loader parts key from value. A key written through here must also
// be known to ApplyTextBrushKey, because an unknown one fails the whole load.
std::string KeyLine(const char* key, const std::string& value)
{
    return std::string(key) + " " + value + "\n";
}

bool EndsWithTbrIgnoringCase(const std::string& path)
{
    const std::string extension = ".TBR";
    // Without this test a path shorter than four characters would put the start of the comparison
    // before the start of the string.
    if (path.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char wanted, char actual) {
                          // The cast matters for bytes above 127: std::toupper is undefined for
                          // negative values, which a signed char would give.
                          return wanted == std::toupper(static_cast<unsigned char>(actual));
                      });
}

bool CheckSaveRequest(const std::string& path, std::uint32_t index, const c_PaintBrushList& list,
                      c_BrushLog& log)
{
    if (path.empty())
    {
        log.Line("Filename Passed was empty");
        return false;
    }
    // Must come before the type test, which reads brushes[index] unchecked.
    if (index >= list.Count())
    {
        log.Line("The index passed was out of bounds of the brush type at index was invalid");
        log.Line("Index Passed : " + std::to_string(index));
        return false;
    }
    const std::int32_t type = list.brushes[index].type;
    if (type != BRUSH_TYPE_IMAGE && type != BRUSH_TYPE_POINTS)
    {
        log.Line("The data for the brush type at index [" + std::to_string(index) + "] was invalid");
        log.Line("Type : " + std::to_string(type));
        return false;
    }
    return true;
}

// A brush without a data file becomes an image brush whose picture goes
// beside the text brush file, as NAME.PNG for NAME.tbr.
bool WriteDataFileLine(c_PaintBrush& brush, const std::string& path, c_SafeFileWriter& textFile,
                       c_BrushLog& log)
{
    if (!brush.dataFileName.empty())
    {
        textFile.Write(KeyLine("[DATA_FILENAME]", EncodeFileName(brush.dataFileName)));
        return true;
    }
    brush.type = BRUSH_TYPE_IMAGE;
    if (!EndsWithTbrIgnoringCase(path))
    {
        textFile.Write("ERROR GENERATING DATA FILE NAME\n");
        if (!textFile.Commit())
            log.Line("An error occurred writing the text based brush file : " + path + " : " + textFile.Error());
        log.Line("Error Generating Data File Name : " + path);
        return false;
    }
    // The ending has been checked, so the last dot is the one before the extension: "my.star.tbr"
    // becomes "my.star.PNG".
    const std::string dataPath = path.substr(0, path.rfind('.')) + ".PNG";
    // Stored in the list's own brush, so the next save finds a data file name and takes the branch
    // above, even if saved under another path.
    brush.dataFileName = DecodeFileName(dataPath);
    textFile.Write(KeyLine("[DATA_FILENAME]", dataPath));
    log.Line("Generated Data File Name : " + dataPath);
    return true;
}

void WriteSizeLines(const c_PaintBrush& brush, c_SafeFileWriter& textFile)
{
    textFile.Write(KeyLine("[IMAGESIZE_X]", std::to_string(brush.imageSizeX)));
    textFile.Write(KeyLine("[IMAGESIZE_Y]", std::to_string(brush.imageSizeY)));
    textFile.Write(KeyLine("[HOTSPOT_X]", std::to_string(brush.hotspotX)));
    textFile.Write(KeyLine("[HOTSPOT_Y]", std::to_string(brush.hotspotY)));
    textFile.Write(KeyLine("[RESERVED]", EncodeNarrowText(brush.reserved)));
}

// The data file is written out in full beside its target before the text
// brush file is put in place, and put in place right after it: a disk that
// fills up leaves both previous files as they were. Its log lines still
// follow the text brush file's.
class c_DataFileSave
{
public:
    explicit c_DataFileSave(const c_PaintBrush& brush)
        : m_Brush(brush)
        , m_Path(EncodeFileName(brush.dataFileName))
        , m_File(m_Path)
    {
    }

    // False when the data file could not be written; LogLines then says why.
    bool Write()
    {
        // CheckSaveRequest let through just the two types, so whatever is not an image is a point
        // brush.
        return m_Brush.type == BRUSH_TYPE_IMAGE ? WriteImage() : WritePointLines();
    }

    // Called directly when Write fails and through Commit when it succeeds, so the held lines
    // reach the log once either way.
    void LogLines(c_BrushLog& log) const
    {
        for (const std::string& line : m_Lines)
            log.Line(line);
    }

    bool Commit(c_BrushLog& log)
    {
        LogLines(log);
        const bool image = m_Brush.type == BRUSH_TYPE_IMAGE;
        if (!m_File.Commit())
        {
            log.Line(image ? "Error Saving Image File " + m_Path : PointsWrittenLine());
            log.Line(m_File.Error());
            return false;
        }
        log.Line(image ? "Sucessfully Saved Image File " + m_Path
                       : "Sucessfully written Points File, Points Written : " + std::to_string(m_Brush.pointCount));
        return true;
    }

private:
    bool WriteImage()
    {
        std::string error;
        // Finish runs before the text brush file is committed, so a write failure it uncovers can
        // still stop the save.
        if (WriteBrushImage(m_Path, m_Brush.image, m_File, error) && m_File.Finish())
            return true;
        // An empty error means WriteBrushImage gave no reason of its own, as when Finish was the
        // step that failed, so the writer's error is used.
        m_Lines = {"Error Saving Image File " + m_Path, error.empty() ? m_File.Error() : error};
        return false;
    }

    bool WritePointLines()
    {
        m_Lines = {"Saving Points File " + m_Path};
        if (!m_File.IsOpen())
        {
            m_Lines.insert(m_Lines.end(), {"Error Opening Points File " + m_Path, m_File.Error()});
            return false;
        }
        // On failure m_Written holds the points written so far: if the thirteenth fails, the
        // message says 12.
        if (WritePoints(m_File, m_Brush.points, m_Written) && m_File.Finish())
            return true;
        m_Lines.insert(m_Lines.end(), {PointsWrittenLine(), m_File.Error()});
        return false;
    }

    std::string PointsWrittenLine() const
    {
        return "Error writing Points File, Points written : " + std::to_string(m_Written);
    }

    // A reference to the brush in the list, so the list must not grow or be cleared while this
    // object lives.
    const c_PaintBrush& m_Brush;
    // Must stay declared before m_File: members are initialised in declaration order, and m_File
    // is built from this path.
    std::string m_Path;
    c_SafeFileWriter m_File;
    std::size_t m_Written = 0;
    std::vector<std::string> m_Lines;
};
}

bool c_PaintBrushList::SaveTextBrush(const std::string& path, std::uint32_t index)
{
    c_BrushLog log;
    if (!CheckSaveRequest(path, index, *this, log))
        return false;
    // A reference, not a copy: the names set below are meant to stay in the list.
    c_PaintBrush& brush = brushes[index];
    c_SafeFileWriter textFile(path);
    if (!textFile.IsOpen())
    {
        log.Line("An error occurred opening the text based brush file : " + path);
        log.Close();
        std::cerr << "Error opening the text based brush file  : " << path << '\n';
        return false;
    }
    // Set once the file is open, so a failed open leaves the brush unchanged. SavePaintBar later
    // writes this name as the brush's line in the bar.
    brush.brushFileName = DecodeFileName(path);
    textFile.Write(KeyLine("[DESCRIPTION]", EncodeNarrowText(brush.description)));
    textFile.Write(KeyLine("[TYPE]", std::to_string(brush.type)));
    // Fills in a missing data file name, so it must run before dataPath is taken from the brush.
    if (!WriteDataFileLine(brush, path, textFile, log))
        return false;

    // Checked before the text brush file lands, so a refusal leaves no text
    // brush file that names a data file which was never written.
    const std::string dataPath = EncodeFileName(brush.dataFileName);
    std::string refusal;
    if (!MayWriteDataFile(dataPath, path, brush.type, refusal))
    {
        log.Line("Refused to overwrite Data File, " + refusal + " : " + dataPath);
        return false;
    }
    WriteSizeLines(brush, textFile);
    // Its constructor already sets up the writer on the data path, so it is created after the
    // check above has passed.
    c_DataFileSave dataFile(brush);
    if (!dataFile.Write())
    {
        dataFile.LogLines(log);
        return false;
    }
    if (!textFile.Commit())
    {
        log.Line("An error occurred writing the text based brush file : " + path + " : " + textFile.Error());
        return false;
    }
    log.Line("Saved Text Brush File " + EncodeFileName(brush.brushFileName));
    // The text file is in place by now, so the result rests on the data file alone.
    return dataFile.Commit(log);
}
