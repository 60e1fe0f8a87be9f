#pragma once

#include "brushes/PaintBrushList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/image.h>

#include <sstream>
#include <string>
#include <vector>

// The lines of the brush log in the working directory.
inline std::vector<std::string> LogLines()
{
    std::istringstream log(ReadWholeFile("paintbrush.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

inline bool LogHas(const std::string& line)
{
    for (const std::string& logged : LogLines())
    {
        if (logged == line)
            return true;
    }
    return false;
}

// A 4 x 2 picture: white, near white, red, white / black, white, grey, blue.
inline wxImage MakeTestPicture()
{
    wxImage picture(4, 2);
    const unsigned char colours[8][3] = {{255, 255, 255}, {254, 255, 255}, {255, 0, 0},     {255, 255, 255},
                                         {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {0, 0, 255}};
    for (int i = 0; i < 8; ++i)
        picture.SetRGB(i % 4, i / 4, colours[i][0], colours[i][1], colours[i][2]);
    return picture;
}

inline std::string ImageBrushText(const std::string& dataFile)
{
    return "[DESCRIPTION] Test brush\n[TYPE] 1\n[DATA_FILENAME] " + dataFile
        + "\n[IMAGESIZE_X] 4\n[IMAGESIZE_Y] 2\n[HOTSPOT_X] 1\n[HOTSPOT_Y] 0\n[RESERVED] \n";
}

inline std::string PointBrushText(const std::string& dataFile, int sizeX = 10, int sizeY = 10)
{
    return "[DESCRIPTION] Points\n[TYPE] 2\n[DATA_FILENAME] " + dataFile + "\n[IMAGESIZE_X] " + std::to_string(sizeX)
        + "\n[IMAGESIZE_Y] " + std::to_string(sizeY) + "\n[HOTSPOT_X] 0\n[HOTSPOT_Y] 0\n[RESERVED] \n";
}

// A fresh working directory for each brush file test, since the brush log is
// written to the working directory.
class BrushFileTest : public ::testing::Test
{
protected:
    // A wxWidgets assertion only prints a message, so turn it into a failure.
    BrushFileTest() : m_WorkingDir(m_Dir.Path()), m_PreviousAssertHandler(wxSetAssertHandler(FailOnAssert)) {}
    ~BrushFileTest() override { wxSetAssertHandler(m_PreviousAssertHandler); }

    static void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                             const wxString& message)
    {
        ADD_FAILURE() << "wxWidgets assertion " << condition << " in " << function << " (" << file << ":" << line
                      << "): " << message;
    }

    TempDir m_Dir;
    ScopedWorkingDir m_WorkingDir;
    wxAssertHandler_t m_PreviousAssertHandler;
};
