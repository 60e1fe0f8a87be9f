#include "brushes/PointsFile.h"

#include "common/RegularFile.h"
#include "common/DecimalNumber.h"
#include "common/SafeFileWriter.h"
#include "common/TextLines.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>

namespace
{
// Far beyond any coordinate with its line end; a longer token ends the read
// before a file that is no points file at all fills the memory.
constexpr std::size_t kLongestToken = 65536;

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// std::getline with a bound. False at the end of the stream when nothing was
// read, or when the token runs past kLongestToken (the stream is then failed).
bool ReadToken(std::istream& in, char delimiter, std::string& text)
{
    text.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;)
    {
        const int next = buffer->sbumpc();
        if (next == std::char_traits<char>::eof())
        {
            in.setstate(text.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return !text.empty();
        }
        if (next == delimiter)
            return true;
        if (text.size() == kLongestToken)
        {
            in.setstate(std::ios::failbit);
            return false;
        }
        text.push_back(static_cast<char>(next));
    }
}

// One coordinate of a point, checked against its brush size; problem says
// what is wrong with it.
bool ReadCoordinate(const std::string& text, std::uint32_t limit, const char* axis, std::string& problem,
                    std::int32_t& coordinate)
{
    const auto value = ParseDecimalInt32(text);
    if (!value)
        problem = "An error occurred reading the brush point data, value was not a number  ";
    // A negative number, taken as unsigned, is far above any size.
    else if (static_cast<std::uint32_t>(*value) > limit)
        problem = "An error occurred reading the brush point data, value was out of range  ";
    if (!problem.empty())
    {
        problem += std::string(axis) + " : " + text;
        return false;
    }
    coordinate = *value;
    return true;
}

// The one reading of "X,Y" lines, for loading a points file and for telling
// whether a file is one. False with the reason in problem (empty for a read
// error or a token too long to be a coordinate) at the first bad coordinate.
bool ParsePoints(std::istream& in, std::uint32_t sizeX, std::uint32_t sizeY,
                 const std::function<void(const c_BrushPoint&)>& take, std::string& problem)
{
    std::string xText;
    std::string yText;
    while (ReadToken(in, ',', xText))
    {
        // Blank lines after the last point end the list like the final line end.
        if (in.eof() && IsBlank(xText))
            break;
        c_BrushPoint point;
        if (!ReadCoordinate(xText, sizeX, "X", problem, point.x))
            return false;
        if (!ReadToken(in, '\n', yText))
        {
            if (in.eof())
                break; // the file ended inside the point: it is dropped
            return false;
        }
        StripCarriageReturn(yText);
        if (!ReadCoordinate(yText, sizeY, "Y", problem, point.y))
            return false;
        take(point);
    }
    return in.eof() && !in.bad();
}
}

bool ReadPoints(std::istream& in, std::uint32_t sizeX, std::uint32_t sizeY, c_BrushLog& log,
                std::vector<c_BrushPoint>& points)
{
    std::string problem;
    if (ParsePoints(in, sizeX, sizeY, [&points](const c_BrushPoint& point) { points.push_back(point); }, problem))
        return true;
    // The user may only see one of the two.
    if (!problem.empty())
    {
        log.Line(problem);
        std::cerr << problem << '\n';
    }
    return false;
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

bool IsPointsFile(const std::string& path)
{
    std::ifstream in;
    if (!OpenRegularFile(path, in))
        return false;
    // Any file that loads as a point brush of some size: negative numbers,
    // taken as unsigned, reach the largest.
    constexpr std::uint32_t kAnySize = UINT32_MAX;
    std::string ignored;
    return ParsePoints(in, kAnySize, kAnySize, [](const c_BrushPoint&) {}, ignored);
}
