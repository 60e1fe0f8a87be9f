#include "brushes/PointsFile.h"

#include "brushes/InputFile.h"
#include "common/DecimalNumber.h"
#include "common/SafeFileWriter.h"
#include "common/TextLines.h"

#include <cctype>
#include <cstdio>
#include <iostream>

namespace
{
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// One coordinate of a point, checked against its brush size. On failure the
// reason is logged and echoed to standard error, as the user may only see one.
bool ReadCoordinate(const std::string& text, std::uint32_t limit, const char* axis, c_BrushLog& log,
                    std::int32_t& coordinate)
{
    const auto value = ParseDecimalInt32(text);
    std::string problem;
    if (!value)
        problem = "An error occurred reading the brush point data, value was not a number  ";
    // A negative number, taken as unsigned, is far above any size.
    else if (static_cast<std::uint32_t>(*value) > limit)
        problem = "An error occurred reading the brush point data, value was out of range  ";
    if (!problem.empty())
    {
        const std::string message = problem + axis + " : " + text;
        log.Line(message);
        std::cerr << message << '\n';
        return false;
    }
    coordinate = *value;
    return true;
}
}

bool ReadPoints(std::istream& in, std::uint32_t sizeX, std::uint32_t sizeY, c_BrushLog& log,
                std::vector<c_BrushPoint>& points)
{
    std::string xText;
    std::string yText;
    while (std::getline(in, xText, ','))
    {
        // Blank lines after the last point end the list like the final line end.
        if (in.eof() && IsBlank(xText))
            break;
        c_BrushPoint point;
        if (!ReadCoordinate(xText, sizeX, "X", log, point.x))
            return false;
        if (!ReadTextLine(in, yText))
            break; // the file ended inside the point: it is dropped
        if (!ReadCoordinate(yText, sizeY, "Y", log, point.y))
            return false;
        points.push_back(point);
    }
    return !in.bad();
}

bool WritePoints(c_SafeFileWriter& file, const std::vector<c_BrushPoint>& points, std::size_t& written)
{
    written = 0;
    for (const c_BrushPoint& point : points)
    {
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%d,%d\n", point.x, point.y);
        if (!file.Write(line, static_cast<std::size_t>(length)))
            return false;
        ++written;
    }
    return true;
}

namespace
{
// A whole signed 32-bit decimal integer, white space allowed around it.
bool IsWholeInteger(const std::string& text)
{
    std::size_t position = text.find_first_not_of(" \t");
    if (position == std::string::npos)
        return false;
    if (text[position] == '+' || text[position] == '-')
        ++position;
    const std::size_t digitsStart = position;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
        ++position;
    return position != digitsStart && text.find_first_not_of(" \t\r", position) == std::string::npos
        && ParseDecimalInt32(text).has_value();
}

bool IsPointLine(const std::string& line)
{
    if (IsBlank(line))
        return true;
    const std::size_t comma = line.find(',');
    return comma != std::string::npos && IsWholeInteger(line.substr(0, comma))
        && IsWholeInteger(line.substr(comma + 1));
}
}

bool IsPointsFile(const std::string& path)
{
    std::ifstream in;
    if (!OpenRegularFile(path, in))
        return false;
    // No point line comes near this length, so a longer one settles the
    // question without reading a huge line into memory.
    char buffer[128];
    while (true)
    {
        in.getline(buffer, sizeof buffer);
        const bool ended = in.eof();
        if (in.bad() || (in.fail() && !(ended && in.gcount() == 0)))
            return false;
        const std::size_t length = static_cast<std::size_t>(in.gcount()) - (ended ? 0 : 1);
        if (!IsPointLine(std::string(buffer, length)))
            return false;
        if (ended)
            return true;
    }
}
