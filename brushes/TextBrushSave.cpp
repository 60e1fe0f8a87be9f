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

namespace
{
std::string KeyLine(const char* key, const std::string& value)
{
    return std::string(key) + " " + value + "\n";
}

bool EndsWithTbrIgnoringCase(const std::string& path)
{
    const std::string extension = ".TBR";
    if (path.size() < extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [](char wanted, char actual) {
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
    const std::string dataPath = path.substr(0, path.rfind('.')) + ".PNG";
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

bool SaveImageData(const c_PaintBrush& brush, c_BrushLog& log)
{
    const std::string dataPath = EncodeFileName(brush.dataFileName);
    std::string error;
    if (!SaveBrushImage(dataPath, brush.image, error))
    {
        log.Line("Error Saving Image File " + dataPath);
        log.Line(error);
        return false;
    }
    log.Line("Sucessfully Saved Image File " + dataPath);
    return true;
}

bool SaveBrushData(const c_PaintBrush& brush, c_BrushLog& log)
{
    if (brush.type == BRUSH_TYPE_IMAGE)
        return SaveImageData(brush, log);
    return WritePointsFile(EncodeFileName(brush.dataFileName), brush.points, brush.pointCount, log);
}
}

bool c_PaintBrushList::SaveTextBrush(const std::string& path, std::uint32_t index)
{
    c_BrushLog log;
    if (!CheckSaveRequest(path, index, *this, log))
        return false;
    c_PaintBrush& brush = brushes[index];
    c_SafeFileWriter textFile(path);
    if (!textFile.IsOpen())
    {
        log.Line("An error occurred opening the text based brush file : " + path);
        log.Close();
        std::cerr << "Error opening the text based brush file  : " << path << '\n';
        return false;
    }
    brush.brushFileName = DecodeFileName(path);
    textFile.Write(KeyLine("[DESCRIPTION]", EncodeNarrowText(brush.description)));
    textFile.Write(KeyLine("[TYPE]", std::to_string(brush.type)));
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
    if (!textFile.Commit())
    {
        log.Line("An error occurred writing the text based brush file : " + path + " : " + textFile.Error());
        return false;
    }
    log.Line("Saved Text Brush File " + EncodeFileName(brush.brushFileName));
    return SaveBrushData(brush, log);
}
