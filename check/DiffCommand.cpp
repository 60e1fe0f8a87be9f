/*
 * Compares two maps from the command line, reports the changes as text or JSON and can write a
 * picture of them. RunDiffCommand parses the arguments, loads the palette and calls Compare, which
 * streams the rows through the comparison once and feeds the picture from the same pass. The
 * report is printed only after the picture is in place, so a failure on the way leaves out empty
 * and the reason on err.
 */
#include "check/DiffCommand.h"

#include "check/CommandLinePalette.h"
#include "check/DiffImageWriter.h"
#include "check/DiffReport.h"
#include "check/MapDiffFiles.h"
#include "common/DecimalNumber.h"
#include "common/NarrowText.h"
#include "palette/Palette.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kEqual = 0;
constexpr int kChanged = 1;
constexpr int kFailed = 2;

// Pointers refer into argv, and null means not given. The scale stays as text until all arguments
// are read, and 1 means a picture of full size.
struct c_DiffArguments
{
    bool json = false;
    const char* paletteFile = nullptr;
    const char* imageFile = nullptr;
    const char* scaleText = nullptr;
    std::uint32_t scale = 1;
    std::vector<const char*> maps;
};

bool ReadScale(c_DiffArguments& args, std::string& error)
{
    if (args.scaleText == nullptr)
        return true;
    const std::string text = args.scaleText;
    const std::optional<std::int32_t> scale = ParseDecimalInt32(text);
    // The digit test refuses forms with a sign or spaces, such as "+4". The range test comes
    // before the cast to unsigned, so 0 is refused here and 65 by the upper limit.
    const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!allDigits || !scale || *scale < 1 || std::uint32_t(*scale) > c_DiffImageWriter::kLargestScale)
    {
        error = "--scale needs a whole number from 1 to "
            + std::to_string(c_DiffImageWriter::kLargestScale) + ", not " + text;
        return false;
    }
    args.scale = static_cast<std::uint32_t>(*scale);
    return true;
}

// Compares device and inode instead of names, so "a.png", "./a.png" and a link to it count as one
// file. A path that does not exist yet, the usual case for a new picture, matches nothing.
bool SameFile(const char* a, const char* b)
{
    struct stat first;
    struct stat second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// The picture must never take the place of a map it is made from.
bool CheckImageTarget(const c_DiffArguments& args, std::string& error)
{
    for (const char* map : args.maps)
        if (args.imageFile != nullptr && SameFile(args.imageFile, map))
        {
            error = std::string("--image ") + args.imageFile + " is the map " + map + " itself";
            return false;
        }
    return true;
}

// An option's value is the next argument, whatever it looks like.
bool ParseDiffArguments(int argc, const char* const* argv, c_DiffArguments& args, std::string& error)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--palette" || arg == "--image" || arg == "--scale";
        // After "--" even a name like "--scale" is a map, so it needs no value.
        if (!optionsEnded && takesValue && i + 1 == argc)
        {
            error = arg + " needs a value";
            return false;
        }
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            args.maps.push_back(argv[i]);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--json")
            args.json = true;
        else if (takesValue)
            (arg == "--palette" ? args.paletteFile : arg == "--image" ? args.imageFile : args.scaleText) = argv[++i];
        else if (arg != "--diff")
        {
            // --diff itself is passed over wherever it stands, and the options of the other modes
            // get a message of their own.
            error = arg + (arg == "--check" || arg == "--masks" || arg == "--rules" ? " does not go with --diff"
                                                                                    : " is an unknown option");
            return false;
        }
    }
    if (args.maps.size() != 2)
        error = "--diff needs exactly two maps, the old one and the new one";
    else if (args.scaleText != nullptr && args.imageFile == nullptr)
        error = "--scale goes with --image only";
    // Each step runs only if the one before succeeded, so error keeps the first reason. The
    // picture's target is compared with the maps last, when all names are known.
    return error.empty() && ReadScale(args, error) && CheckImageTarget(args, error);
}

int Compare(const c_DiffArguments& args, const c_Palette& palette, std::ostream& out, std::ostream& err)
{
    c_MapFilePair maps;
    std::string error;
    if (!maps.Open(args.maps[0], args.maps[1], error))
    {
        err << "zone_painter: " << error << "\n";
        return kFailed;
    }
    // Stays null without --image; the listener below uses it unchecked and is therefore passed on
    // only when it exists.
    std::unique_ptr<c_DiffImageWriter> image;
    if (args.imageFile != nullptr)
        image = std::make_unique<c_DiffImageWriter>(args.imageFile, maps.Width(), maps.Height(), args.scale);
    // A row that cannot be written puts its reason in the error string that Diff is also given,
    // and returns false to report the failure.
    const DiffRowListener writeImage = [&](std::uint32_t, const std::vector<std::uint32_t>& row,
                                           const std::vector<c_ChangeSpan>& spans) {
        if (image->AddRow(row, spans))
            return true;
        error = std::string(args.imageFile) + ": " + image->Error();
        return false;
    };
    c_MapDiff diff;
    if (!maps.Diff(palette, image ? writeImage : DiffRowListener(), diff, error))
    {
        err << "zone_painter: " << error << "\n";
        return kFailed;
    }
    // Reached only after a full comparison, so a failed one never replaces an earlier picture at
    // the target.
    if (image && !image->Commit())
    {
        err << "zone_painter: " << args.imageFile << ": " << image->Error() << "\n";
        return kFailed;
    }
    const c_DiffTitles titles{DecodeFileName(args.maps[0]), DecodeFileName(args.maps[1])};
    if (args.json)
        out << MapDiffJson(diff, titles);
    else
        out << EncodeNarrowText(MapDiffReport(diff, titles));
    return diff.Equal() ? kEqual : kChanged;
}
}

bool AsksForDiff(int argc, const char* const* argv)
{
    // Looks at every argument up to "--", so "--check --diff" comes here too and is refused with a
    // clear message, while a file named "--diff" can be given after "--".
    for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i)
        if (std::string(argv[i]) == "--diff")
            return true;
    return false;
}

int RunDiffCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, const char* usage)
{
    c_DiffArguments args;
    std::string error;
    if (!ParseDiffArguments(argc, argv, args, error))
    {
        err << "zone_painter: " << error << "\n" << usage;
        return kFailed;
    }
    c_Palette palette;
    if (!LoadCommandLinePalette(args.paletteFile, palette, err))
        return kFailed;
    return Compare(args, palette, out, err);
}
