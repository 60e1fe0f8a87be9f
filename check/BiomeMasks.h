#pragma once

#include "check/MapCheck.h"
#include "palette/Palette.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The file names of a palette's masks, in palette order, then
// "unpainted.png": each entry's name with every character other than an
// ASCII letter, digit, "-" or "_" made "_", cut to a length every file
// system takes, and numbered where two would otherwise differ in case only
// or be equal.
std::vector<std::string> BiomeMaskFileNames(const c_Palette& palette);

// Gives row y of a map as packed colours; false when it cannot be read.
// Called with y equal to the height once all rows are read, to confirm that
// the map ended soundly.
using MapRowSource = std::function<bool(std::uint32_t y, std::vector<std::uint32_t>& row)>;

// What writing the masks did: the files written, and the pixels that are
// in none of them (off palette: neither black nor an entry's colour) with
// the first of those in row order.
struct c_WrittenMasks
{
    std::vector<std::string> paths;
    std::uint64_t unmaskedPixels = 0;
    c_MapPosition firstUnmasked;
};

// Writes one 8-bit greyscale PNG per palette entry, 255 where the map's
// pixel has that entry's colour and 0 elsewhere, and "unpainted.png" for
// black, into the folder (made if missing), reading the map's rows once in
// order. Each file is written beside its target, and the first is put in
// place only once every one is complete on disk: a failed write leaves the
// folder as it was. False with the reason in error.
bool WriteBiomeMasks(std::uint32_t width, std::uint32_t height, const MapRowSource& rows, const c_Palette& palette,
                     const std::string& folder, c_WrittenMasks& written, std::string& error);

// The same for a map file, read as a stream. Refuses a map of a size the
// map windows would not open.
bool WriteBiomeMasksOfFile(const std::string& mapPath, const c_Palette& palette, const std::string& folder,
                           c_WrittenMasks& written, std::string& error);
