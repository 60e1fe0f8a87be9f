/*
 * Runs the program without a window: it recognises a command line that opens with a known option,
 * parses it and hands the work to a map check, a mask export or the diff command. RunCommandLine
 * sets the locale, lets the diff command take over if asked for, then parses, answers help and
 * version, loads the palette and runs the mode. The palette has to be loaded before a check
 * starts, because the names in the rules are resolved against it. Results go to out and reasons
 * for a failure to err, and the value each step returns becomes the exit status.
 */
#include "check/CommandLine.h"

#include "check/BiomeMasks.h"
#include "check/CheckReport.h"
#include "check/CommandLinePalette.h"
#include "check/DiffCommand.h"
#include "check/MapCheck.h"
#include "common/NarrowText.h"
#include "palette/OffPalettePixels.h"
#include "palette/StartupPalette.h"

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kPassed = 0;
constexpr int kProblems = 1;
constexpr int kFailed = 2;

constexpr const char* kUsage =
    "Usage:\n"
    "  zone_painter [MAP.png...]\n"
    "      opens the maps in the paint program\n"
    "  zone_painter --check [--palette FILE] [--rules FILE] [--json] MAP.png...\n"
    "      checks maps without opening a window and prints a report of each\n"
    "  zone_painter --masks DIR [--palette FILE] MAP.png\n"
    "      writes one greyscale mask per palette entry, and unpainted.png, into DIR\n"
    "  zone_painter --diff [--palette FILE] [--json] [--image OUT.png [--scale N]] OLD.png NEW.png\n"
    "      reports what changed between two versions of a map\n"
    "  zone_painter --help | --version\n"
    "\n"
    "The palette is FILE, else zone_painter.pal in the working folder, else the\n"
    "five built-in colours. The rules file format is described in the README.\n"
    "Exit status: 0 every map passed, 1 a map has a problem, 2 a file cannot be\n"
    "read or an argument is wrong. --masks exits 1 when pixels of no palette\n"
    "colour are in no mask (the masks are written all the same). --diff: 0 the\n"
    "maps are equal, 1 they differ, 2 as above.\n";

// Options that are no mode by themselves are listed too, so that a line such as "--palette FILE
// --check MAP.png" reaches the parser instead of being opened as maps.
const char* const kModeOptions[] = {"--check", "--masks", "--diff",  "--help",  "--version",
                                    "--palette", "--rules", "--json", "--image", "--scale"};

// The pointers refer into argv and own nothing; null means the option was not given. When an
// option is repeated, its last value wins.
struct c_Arguments
{
    bool help = false;
    bool version = false;
    bool check = false;
    bool json = false;
    const char* masksFolder = nullptr;
    const char* paletteFile = nullptr;
    const char* rulesFile = nullptr;
    std::vector<const char*> maps;
};

// An option's value is the next argument, whatever it looks like.
bool ParseArguments(int argc, const char* const* argv, c_Arguments& args, std::string& error)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option with a value takes two places in argv: the branch that stores it steps i onto
        // the value, and the loop then steps past it. The test for a last argument keeps that step
        // from running off the end.
        const bool takesValue = arg == "--masks" || arg == "--palette" || arg == "--rules";
        if (takesValue && i + 1 == argc)
        {
            error = arg + " needs a value";
            return false;
        }
        // An empty argument and a lone "-" count as map names, not as options.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            args.maps.push_back(argv[i]);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--help")
            args.help = true;
        else if (arg == "--version")
            args.version = true;
        else if (arg == "--check")
            args.check = true;
        else if (arg == "--json")
            args.json = true;
        else if (takesValue)
            (arg == "--masks" ? args.masksFolder : arg == "--palette" ? args.paletteFile : args.rulesFile) = argv[++i];
        else
        {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Help and version need no maps or mode, so they skip the checks below; an unknown option
    // earlier or later on the line is still an error.
    if (args.help || args.version)
        return true;
    // The two sides are equal when both modes are given or neither is, so this one test refuses
    // both cases.
    if (args.check == (args.masksFolder != nullptr))
        error = "give either --check or --masks";
    else if (args.check && args.maps.empty())
        error = "--check needs at least one map";
    else if (args.masksFolder != nullptr && args.maps.size() != 1)
        error = "--masks needs exactly one map";
    else if (args.masksFolder != nullptr && (args.rulesFile != nullptr || args.json))
        error = "--rules and --json go with --check only";
    // Relies on the caller passing an empty error, since a text left in it would read as a
    // failure.
    return error.empty();
}

bool LoadPalette(const c_Arguments& args, c_Palette& palette, std::ostream& err)
{
    return LoadCommandLinePalette(args.paletteFile, palette, err);
}

// Checks each map in turn and goes on after one that cannot be read, so a single bad file does not
// hide the results of the others.
int RunCheck(const c_Arguments& args, c_CheckSettings& settings, std::ostream& out, std::ostream& err)
{
    // Rules are read and their names turned into colours once, before the first map; a name the
    // palette lacks ends the run with no map checked.
    if (args.rulesFile != nullptr)
    {
        std::string error;
        if (!LoadCheckRules(args.rulesFile, settings.rules, error)
            || !ResolveNeverTouching(settings.rules, settings.palette, settings.neverTouching, error))
        {
            err << "zone_painter: rules file " << args.rulesFile << ": " << error << "\n";
            return kFailed;
        }
    }
    // The status only gets worse: a problem replaces a pass, and a failure replaces either and
    // stays. Maps that pass, fail and have a problem, in that order, give 2.
    int status = kPassed;
    std::vector<c_CheckedMap> checked;
    for (const char* map : args.maps)
    {
        c_CheckedMap result;
        // The path is used as typed to open the file, while the title is its decoded form for
        // display.
        if (!CheckMapFile(map, DecodeFileName(map), settings, result.check, result.error))
        {
            err << "zone_painter: " << map << ": " << result.error << "\n";
            status = kFailed;
        }
        else if (!result.check.Passed() && status == kPassed)
            status = kProblems;
        if (!args.json && result.error.empty())
            out << EncodeNarrowText(MapCheckReport(result.check)) << (map == args.maps.back() ? "" : "\n");
        // JSON is one document for the whole run, so results are gathered here and written after
        // the loop, unreadable maps with their error included.
        if (args.json)
            checked.push_back(std::move(result));
    }
    if (args.json)
        out << MapChecksJson(checked);
    return status;
}

// Pixels in no mask would give a game engine no weight at all there: the
// masks are written, and the pixels told as the check tells them.
int RunMasks(const c_Arguments& args, const c_Palette& palette, std::ostream& out, std::ostream& err)
{
    c_WrittenMasks written;
    std::string error;
    const std::string prefix = std::string("zone_painter: ") + args.maps[0] + ": ";
    if (!WriteBiomeMasksOfFile(args.maps[0], palette, args.masksFolder, written, error))
    {
        err << prefix << error << "\n";
        return kFailed;
    }
    for (const std::string& path : written.paths)
        out << "Wrote " << path << "\n";
    if (written.unmaskedPixels == 0)
        return kPassed;
    // The count line comes with its own line end, which is cut off so that the note about masks
    // can follow on the same line.
    const c_MapPosition first = written.firstUnmasked;
    err << prefix << EncodeNarrowText(OffPaletteCountLine(written.unmaskedPixels).BeforeLast('\n')) << " (in no mask)\n"
        << prefix << EncodeNarrowText(FirstOffPalettePixelLine(first.x, first.y));
    return kProblems;
}
}

bool IsCommandLineMode(int argc, const char* const* argv)
{
    // Only the first argument decides, so a line that begins with a map name is left to the
    // windows.
    if (argc < 2)
        return false;
    for (const char* option : kModeOptions)
        if (std::strcmp(argv[1], option) == 0)
            return true;
    return false;
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // Names in the palette and rules files are in the user's encoding, as
    // the windows read them.
    std::setlocale(LC_ALL, "");
    // Asked before the parser below runs, which does not know --diff and its options.
    if (AsksForDiff(argc, argv))
        return RunDiffCommand(argc, argv, out, err, kUsage);
    c_Arguments args;
    std::string error;
    if (!ParseArguments(argc, argv, args, error))
    {
        err << "zone_painter: " << error << "\n" << kUsage;
        return kFailed;
    }
    if (args.help)
    {
        out << kUsage;
        return kPassed;
    }
    if (args.version)
    {
        out << "zone_painter " << ZP_VERSION << "\n";
        return kPassed;
    }
    c_CheckSettings settings;
    if (!LoadPalette(args, settings.palette, err))
        return kFailed;
    // ParseArguments has made sure that exactly one of the two modes is set, so no check means
    // masks.
    return args.check ? RunCheck(args, settings, out, err) : RunMasks(args, settings.palette, out, err);
}
