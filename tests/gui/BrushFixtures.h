#pragma once

#include "support/TempDir.h"

#include <wx/image.h>

#include <string>

// Writes an image brush into the folder: a side x side PNG whose centre
// square of inner x inner pixels is white, and its text brush file with the
// hotspot in the middle. Returns the text brush file's path.
inline std::string WriteSquareBrush(const TempDir& dir, const std::string& name, const std::string& description,
                                    int side, int inner)
{
    wxImage picture(side, side, true);
    const int offset = (side - inner) / 2;
    picture.SetRGB(wxRect(offset, offset, inner, inner), 255, 255, 255);
    const std::string png = dir.File(name + ".png");
    picture.SaveFile(png, wxBITMAP_TYPE_PNG);
    const std::string tbr = dir.File(name + ".tbr");
    WriteWholeFile(tbr, "[DESCRIPTION] " + description + "\n[TYPE] 1\n[DATA_FILENAME] " + png + "\n[IMAGESIZE_X] "
                            + std::to_string(side) + "\n[IMAGESIZE_Y] " + std::to_string(side) + "\n[HOTSPOT_X] "
                            + std::to_string(side / 2) + "\n[HOTSPOT_Y] " + std::to_string(side / 2)
                            + "\n[RESERVED] \n");
    return tbr;
}
