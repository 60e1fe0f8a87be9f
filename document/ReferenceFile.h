#pragma once

#include <wx/image.h>

#include <string>

// A picture read to be shown with a map: any format the toolkit reads,
// without alpha (shown over white), and never larger than the map's side
// either way: a larger one is reduced to fit, keeping its shape, a JPEG
// already while it is decoded.
struct c_ReferencePicture
{
    wxImage picture;
    // Why it could not be read; empty when it was.
    std::string error;
};
c_ReferencePicture LoadReferencePicture(const std::string& path, int mapSide);
