#pragma once

#include "base/Progress.h"

#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <string>

// Why a file was not opened as a map.
enum class c_MapRefusal
{
    None,
    // Missing, unreadable, or not a regular file (a folder, a pipe); the
    // reason in error.
    Unreadable,
    // Not square and of a standard side, or not a PNG at all (0 x 0).
    WrongSize,
    // A PNG of the right size that cannot be decoded; the reason in error.
    Damaged
};

struct c_OpenedMap
{
    // The map's pixels when nothing refused it.
    wxImage image;
    // The size the file's head gives, 0 x 0 when it has none.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    c_MapRefusal refusal = c_MapRefusal::None;
    std::string error;
};

// Told the size as soon as the head has been read, before anything is
// decoded; returns how to report the decoding's progress.
using MapSizeKnown = std::function<ProgressCallback(std::uint32_t width, std::uint32_t height)>;

// Opens a map file: the size is judged from the PNG head, and an accepted
// file is decoded once, straight into the map. A file that cannot be read
// at all is refused before its size is asked.
c_OpenedMap OpenMapFile(const std::string& path, const MapSizeKnown& sizeKnown = {});
