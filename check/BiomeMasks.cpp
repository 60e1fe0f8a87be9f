/*
 * Sorts a map's pixels by colour into one greyscale PNG per palette entry plus one for black, in a
 * single pass over the rows. WriteBiomeMasksOfFile opens and size-checks a map file, then wraps
 * its reader as the row source that WriteBiomeMasks pulls from. Each row goes to c_MaskFiles,
 * which splits it into runs and paints them into one row buffer per mask. The masks are finished
 * and put in place only after the row source has confirmed the end of the map. Masks keep one
 * order throughout: the palette's entries, then black.
 */
#include "check/BiomeMasks.h"

#include "png/GreyPngWriter.h"
#include "png/PngRowReader.h"
#include "check/RegionTracker.h"
#include "palette/BiomeName.h"
#include "common/MapSizes.h"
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

// Goes by character, not by byte, so "Forêt 2" gives "For_t_2". IsAscii is tested first because
// std::isalnum is defined only for values that fit an unsigned char. An empty name gives "entry",
// so a stem is never empty.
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

// For comparing names only; the files keep the case of their entries. The lambda takes unsigned
// char because std::tolower is undefined for negative values.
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
    // Stops one short of the end: the last name is already claimed and is added after the loop,
    // which keeps the files in palette order.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
    {
        const std::string stem = SafeStem(names[i]);
        std::string file = stem;
        // Numbers start at 2 and go up until the lower-case name is free. Entries "Sand", "sand"
        // and "Sand-2" give "Sand", "sand-2" and "Sand-2-2", since the second has already taken
        // "sand-2".
        for (int number = 2; taken.count(Lower(file)) > 0; ++number)
            file = stem + "-" + std::to_string(number);
        taken.insert(Lower(file));
        files.push_back(file + ".png");
    }
    files.push_back(SafeStem(names.back()) + ".png");
    return files;
}

namespace
{
// The masks of one map, written a row at a time.
class c_MaskFiles
{
public:
    c_MaskFiles(std::uint32_t width, std::uint32_t height, const c_Palette& palette, const std::string& folder);

    bool AddRow(const std::vector<std::uint32_t>& row, std::uint32_t y, c_WrittenMasks& written,
                std::string& error);
    bool FinishAndPlace(std::vector<std::string>& paths, std::string& error);

private:
    bool Failed(std::size_t mask, std::string& error) const;

    // Index m means the same mask in m_Colours, m_Targets, m_Writers and m_Rows, so anything added
    // to one must be added to all four at the same place.
    std::vector<std::uint32_t> m_Colours;
    std::vector<std::string> m_Targets;
    std::vector<std::unique_ptr<c_GreyPngWriter>> m_Writers;
    std::vector<std::vector<unsigned char>> m_Rows;
    // Scratch for AddRow, a member so that its storage can serve row after row.
    std::vector<c_RegionRun> m_Runs;
};

c_MaskFiles::c_MaskFiles(std::uint32_t width, std::uint32_t height, const c_Palette& palette,
                         const std::string& folder)
{
    for (const c_PaletteEntry& entry : palette.entries)
        m_Colours.push_back(PackedColourOf(entry.colour));
    // Black goes last to match "unpainted.png", the last name BiomeMaskFileNames returns.
    m_Colours.push_back(kPackedBlack);
    for (const std::string& file : BiomeMaskFileNames(palette))
    {
        m_Targets.push_back(folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file);
        m_Writers.push_back(std::make_unique<c_GreyPngWriter>(m_Targets.back(), width, height));
    }
    // One byte per pixel. AddRow uses the columns of its runs as indexes here, so a row must hold
    // exactly width pixels.
    m_Rows.assign(m_Writers.size(), std::vector<unsigned char>(width));
}

// Returns false in every case, so that a caller can set the error and leave in one statement.
bool c_MaskFiles::Failed(std::size_t mask, std::string& error) const
{
    error = m_Targets[mask] + ": " + m_Writers[mask]->Error();
    return false;
}

// Maps are long runs of one colour: each run is laid into the masks of its
// colour at once.
bool c_MaskFiles::AddRow(const std::vector<std::uint32_t>& row, std::uint32_t y, c_WrittenMasks& written,
                         std::string& error)
{
    SplitIntoRuns(row, m_Runs);
    // The buffers are reused, so the 255s of the row before must go first.
    for (std::vector<unsigned char>& mask : m_Rows)
        std::fill(mask.begin(), mask.end(), 0);
    for (const c_RegionRun& run : m_Runs)
    {
        // The search does not stop at the first match: entries that share a colour each get the
        // run, and a black entry shares its pixels with "unpainted.png".
        bool masked = false;
        for (std::size_t m = 0; m < m_Colours.size(); ++m)
            if (m_Colours[m] == run.colour)
            {
                std::fill(m_Rows[m].begin() + run.start, m_Rows[m].begin() + run.end, 255);
                masked = true;
            }
        if (masked)
            continue;
        // Must come before the count is raised, as a count of zero is what marks the first
        // unmasked run. If that run covers columns 3 to 6 of row 2, the position is 3, 2 and the
        // count becomes 4.
        if (written.unmaskedPixels == 0)
            written.firstUnmasked = {run.start, y};
        written.unmaskedPixels += run.end - run.start;
    }
    // Masks without a pixel in this row are written too, as each file needs all of the map's rows.
    for (std::size_t m = 0; m < m_Writers.size(); ++m)
        if (!m_Writers[m]->WriteRow(m_Rows[m].data()))
            return Failed(m, error);
    return true;
}

// Every mask complete on disk before the first is put in place, so that a
// full disk leaves none of them half-done beside masks of the map before.
bool c_MaskFiles::FinishAndPlace(std::vector<std::string>& paths, std::string& error)
{
    for (std::size_t m = 0; m < m_Writers.size(); ++m)
        if (!m_Writers[m]->Finish())
            return Failed(m, error);
    for (std::size_t m = 0; m < m_Writers.size(); ++m)
    {
        if (!m_Writers[m]->Commit())
            return Failed(m, error);
        // Added only after its commit, so when a later commit fails the list names just the masks
        // already placed.
        paths.push_back(m_Targets[m]);
    }
    return true;
}
}

bool WriteBiomeMasks(std::uint32_t width, std::uint32_t height, const MapRowSource& rows, const c_Palette& palette,
                     const std::string& folder, c_WrittenMasks& written, std::string& error)
{
    // AddRow relies on the count starting at zero, so results of an earlier call must not remain.
    written = c_WrittenMasks();
    // A folder named for the masks alone is made; its parents must exist.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    c_MaskFiles masks(width, height, palette, folder);
    std::vector<std::uint32_t> row;
    for (std::uint32_t y = 0; y < height; ++y)
    {
        if (!rows(y, row))
        {
            error = "the map cannot be read";
            return false;
        }
        if (!masks.AddRow(row, y, written, error))
            return false;
    }
    // Asking for the row after the last is the source's check that the map ended soundly. It comes
    // before FinishAndPlace so that a damaged map puts no mask in place.
    if (!rows(height, row))
    {
        error = "the map cannot be read";
        return false;
    }
    return masks.FinishAndPlace(written.paths, error);
}

bool WriteBiomeMasksOfFile(const std::string& mapPath, const c_Palette& palette, const std::string& folder,
                           c_WrittenMasks& written, std::string& error)
{
    c_PngRowReader reader;
    if (!reader.Open(mapPath))
    {
        error = reader.Error();
        return false;
    }
    const std::uint32_t width = reader.Width();
    const std::uint32_t height = reader.Height();
    // Tested before WriteBiomeMasks is called, so a refused map does not even create the folder.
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
    // The reader only moves forward, so y merely tells a row from the end check; this relies on
    // WriteBiomeMasks asking for rows 0 to height - 1 once each, in order. The reader is held by
    // reference and must outlive the lambda.
    const MapRowSource rows = [&reader, height](std::uint32_t y, std::vector<std::uint32_t>& row) {
        return y < height ? reader.NextRow(row) : reader.Finish();
    };
    if (!WriteBiomeMasks(width, height, rows, palette, folder, written, error))
    {
        // A row source can only say false, which WriteBiomeMasks reports in general words. The
        // reader's own reason replaces them; when it has none, the error from the masks or the
        // folder stands.
        if (!reader.Error().empty())
            error = reader.Error();
        return false;
    }
    return true;
}

