#include "check/BiomeMasks.h"

#include "check/GreyPngWriter.h"
#include "check/PngRowReader.h"
#include "check/RegionTracker.h"
#include "palette/BiomeName.h"
#include "document/MapSizes.h"
#include "raster/PackedColour.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

namespace
{
// Well under the 255 bytes of common file systems, with room for a number
// and the extension.
constexpr std::size_t kLongestStem = 100;

std::string SafeStem(const wxString& name)
{
    std::string stem;
    for (const wxUniChar c : name)
    {
        const bool plain = c.IsAscii() && (std::isalnum(static_cast<int>(c.GetValue())) || c == '-' || c == '_');
        stem += plain ? static_cast<char>(c.GetValue()) : '_';
        if (stem.size() == kLongestStem)
            break;
    }
    return stem.empty() ? "entry" : stem;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}

std::vector<std::string> BiomeMaskFileNames(const c_Palette& palette)
{
    std::vector<wxString> names;
    for (const c_PaletteEntry& entry : palette.entries)
        names.push_back(entry.name);
    names.push_back(wxString(kUnpaintedName).Lower());
    // "unpainted.png" is named last but claimed first, so that it keeps its
    // name whatever the entries are called.
    std::set<std::string> taken{Lower(SafeStem(names.back()))};
    std::vector<std::string> files;
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
    {
        const std::string stem = SafeStem(names[i]);
        std::string file = stem;
        for (int number = 2; taken.count(Lower(file)) > 0; ++number)
            file = stem + "-" + std::to_string(number);
        taken.insert(Lower(file));
        files.push_back(file + ".png");
    }
    files.push_back(SafeStem(names.back()) + ".png");
    return files;
}

bool WriteBiomeMasks(std::uint32_t width, std::uint32_t height, const MapRowSource& rows, const c_Palette& palette,
                     const std::string& folder, std::vector<std::string>& paths, std::string& error)
{
    paths.clear();
    // A folder named for the masks alone is made; its parents must exist.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::uint32_t> colours;
    for (const c_PaletteEntry& entry : palette.entries)
        colours.push_back(PackedColourOf(entry.colour));
    colours.push_back(kPackedBlack);
    std::vector<std::unique_ptr<c_GreyPngWriter>> writers;
    std::vector<std::string> targets;
    for (const std::string& file : BiomeMaskFileNames(palette))
    {
        targets.push_back(folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file);
        writers.push_back(std::make_unique<c_GreyPngWriter>(targets.back(), width, height));
    }
    std::vector<std::uint32_t> row;
    std::vector<c_RegionRun> runs;
    std::vector<std::vector<unsigned char>> masks(writers.size(), std::vector<unsigned char>(width));
    for (std::uint32_t y = 0; y < height; ++y)
    {
        if (!rows(y, row))
        {
            error = "the map cannot be read";
            return false;
        }
        // Maps are long runs of one colour: each run is laid into the masks
        // of its colour at once.
        SplitIntoRuns(row, runs);
        for (std::vector<unsigned char>& mask : masks)
            std::fill(mask.begin(), mask.end(), 0);
        for (const c_RegionRun& run : runs)
            for (std::size_t m = 0; m < colours.size(); ++m)
                if (colours[m] == run.colour)
                    std::fill(masks[m].begin() + run.start, masks[m].begin() + run.end, 255);
        for (std::size_t m = 0; m < writers.size(); ++m)
        {
            if (!writers[m]->WriteRow(masks[m].data()))
            {
                error = targets[m] + ": " + writers[m]->Error();
                return false;
            }
        }
    }
    if (!rows(height, row))
    {
        error = "the map cannot be read";
        return false;
    }
    for (std::size_t m = 0; m < writers.size(); ++m)
    {
        if (!writers[m]->Commit())
        {
            error = targets[m] + ": " + writers[m]->Error();
            return false;
        }
        paths.push_back(targets[m]);
    }
    return true;
}

bool WriteBiomeMasksOfFile(const std::string& mapPath, const c_Palette& palette, const std::string& folder,
                           std::vector<std::string>& paths, std::string& error)
{
    c_PngRowReader reader;
    if (!reader.Open(mapPath))
    {
        error = reader.Error();
        return false;
    }
    const std::uint32_t width = reader.Width();
    const std::uint32_t height = reader.Height();
    if (!IsStandardMapSize(width, height))
    {
        error = MapSizeLine(width, height) + kWrongMapSizeText;
        return false;
    }
    if (!reader.Start())
    {
        error = reader.Error();
        return false;
    }
    const MapRowSource rows = [&reader, height](std::uint32_t y, std::vector<std::uint32_t>& row) {
        return y < height ? reader.NextRow(row) : reader.Finish();
    };
    if (!WriteBiomeMasks(width, height, rows, palette, folder, paths, error))
    {
        if (!reader.Error().empty())
            error = reader.Error();
        return false;
    }
    return true;
}

