// zp_measure: one measured operation per run, for bench/run.sh.

#include "bench/Measure.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <cstring>

namespace
{
// Turns a command line into one call of a measuring command. main starts wxWidgets, registers the
// image formats, then compares the first argument and the argument count with each command in
// turn; the first match runs and its result becomes the exit code. Whatever matches nothing ends
// in Usage. This text is separate from the comparisons in main, so a command added or changed
// there has to be changed here too.
const char* const kUsage =
    "usage: zp_measure COMMAND ARGS\n"
    "  make-map SIDE OUT.png          write the generated test map\n"
    "  make-speckled-map SIDE OUT.png write a map of 3 x 3 specks, for the region count\n"
    "  make-diff-maps SIDE STROKES.png REPLACED.png\n"
    "                                 write the test map with a few strokes, and with half of it replaced\n"
    "  check SIDE FILE.png [session]  exit 0 when FILE decodes (by wxWidgets) to the test map,\n"
    "                                 or with 'session' to it after the measured session\n"
    "  check-open SIDE FILE.png       exit 0 when FILE opens, as the program opens it, to the test map\n"
    "  open FILE.png                  open as the program does, then again once the map is gone\n"
    "  fresh-memory [4k]              take and write once as much memory as a 16K map\n"
    "                                 (as the program takes it, or in 4 KiB pages)\n"
    "  open-wx FILE.png               open with wxImage::LoadFile\n"
    "  save IN.png OUT.png            save IN's pixels as the program does\n"
    "  save-wx IN.png OUT.png         save with wxImage::SaveFile, zlib 9, memory 9\n"
    "  fill SIDE RUNS                 Flood Fill against one memcpy and the per-pixel loop\n"
    "  fills RUNS                     16K: Bucket Fill of half the map and of 1000 pixels, Replace\n"
    "                                 Colour, each with its undo and redo\n"
    "  paint RUNS                     a 200-stamp drag with repaints, 16K against 4K\n"
    "  zoom RUNS                      zoom changes of a 1920 x 1080 view, 16K against 4K\n"
    "  levels RUNS                    16K, 1920 x 1080 view: redraw and brush outline at every level,\n"
    "                                 a stamp repainted at 1/16, the reduced copies' memory\n"
    "  checks RUNS                    overview, coverage, find and snap on 16K; the overview's cost in a drag\n"
    "  strokes RUNS                   16K: a drag recorded for undo and not, 1000-pixel segments,\n"
    "                                 undo and redo of Flood Fill against the fill\n"
    "  moves RUNS                     16K: painting with Paint Only On and without, shapes and a lasso\n"
    "                                 filled, the outline of a shape being drawn\n"
    "  history-memory                 the undo history that 100 strokes on a 16K map keep\n"
    "  recovery RUNS MAP.png DIR      16K: a drag journalled and not, the journal of 100 strokes,\n"
    "                                 recovering from it against opening MAP.png\n"
    "  journal-delay STEPS DIR        16K: how long after the release each step's journal is written\n"
    "                                 and flushed (run beside busy processes)\n"
    "  smooth RUNS                    16K: Smooth Borders, radius 2, one pass, on the test map and on\n"
    "                                 3 x 3 specks: time, undo record, memory beyond map and record\n"
    "  session IN.png OUT.png         open, paint, fill and save one map\n"
    "  make-reference SIDE OUT.jpg    write a reference picture like a photograph of land\n"
    "  reference-load FILE            load a reference picture for a 16K map, and the memory it keeps\n"
    "  display RUNS REFERENCE         16K, 1920 x 1080 view: a full redraw at every level with each\n"
    "                                 display option (the reference is REFERENCE) and all of them\n";

// Goes to stderr, because stdout carries the "name value" lines that the script reads. The code 2
// tells a wrong call from a command that ended through Fail, which returns 1.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Text that does not start with a number gives 0, and anything after the digits is ignored: "12x"
// is 12. No range is checked here, so each command has to deal with 0 or a negative number itself,
// as JournalDelayCommand does by refusing fewer than one step.
int Number(const char* text)
{
    return std::atoi(text);
}
}

int main(int argc, char** argv)
{
    // Lives until main returns, so wxWidgets stays up while a command runs and is shut down on
    // every return below.
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    // wxWidgets starts with only its BMP handler. Without this call, loading or saving PNG and
    // JPEG through wxImage, as MakeReferenceCommand does, would fail.
    wxInitAllImageHandlers();
    // Has to come before argv[1] is read: with no arguments that pointer is null, and a
    // std::string cannot be made from it.
    if (argc < 2)
        return Usage();
    // As a std::string, the comparisons below look at the text and not at pointers.
    const std::string command = argv[1];
    // argc counts the program's name and the command too, so two arguments make 4. A known command
    // with the wrong number of arguments fails its own test, falls through the rest and gets the
    // usage text.
    if (command == "make-map" && argc == 4)
        return MakeMapCommand(Number(argv[2]), argv[3]);
    if (command == "make-speckled-map" && argc == 4)
        return MakeSpeckledMapCommand(Number(argv[2]), argv[3]);
    if (command == "make-diff-maps" && argc == 5)
        return MakeDiffMapsCommand(Number(argv[2]), argv[3], argv[4]);
    // The optional last word must be exactly "session"; another word gives the usage text instead
    // of being ignored. argv[4] is read only once argc is known to be 5, and from then on the
    // count alone says whether the word was given.
    if (command == "check" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "session") == 0)))
        return CheckCommand(Number(argv[2]), argv[3], argc == 5);
    if (command == "check-open" && argc == 4)
        return CheckOpenCommand(Number(argv[2]), argv[3]);
    if (command == "open" && argc == 3)
        return OpenCommand(argv[2]);
    // Same pattern as "check": a count of 3 can only mean that "4k" was given.
    if (command == "fresh-memory" && (argc == 2 || (argc == 3 && std::strcmp(argv[2], "4k") == 0)))
        return FreshMemoryCommand(argc == 3);
    if (command == "open-wx" && argc == 3)
        return OpenWxCommand(argv[2]);
    if (command == "save" && argc == 4)
        return SaveCommand(argv[2], argv[3]);
    if (command == "save-wx" && argc == 4)
        return SaveWxCommand(argv[2], argv[3]);
    // Takes a side as well as the runs, in that order; "fills" below takes only the runs, its map
    // being always 16K. The whole word is compared, so neither is taken for the other.
    if (command == "fill" && argc == 4)
        return FillCommand(Number(argv[2]), Number(argv[3]));
    if (command == "fills" && argc == 3)
        return FillsCommand(Number(argv[2]));
    if (command == "paint" && argc == 3)
        return PaintCommand(Number(argv[2]));
    if (command == "zoom" && argc == 3)
        return ZoomCommand(Number(argv[2]));
    if (command == "levels" && argc == 3)
        return LevelsCommand(Number(argv[2]));
    if (command == "checks" && argc == 3)
        return MapChecksCommand(Number(argv[2]));
    if (command == "strokes" && argc == 3)
        return StrokesCommand(Number(argv[2]));
    if (command == "moves" && argc == 3)
        return MovesCommand(Number(argv[2]));
    // Takes no arguments, so even one extra word leads to the usage text.
    if (command == "history-memory" && argc == 2)
        return HistoryMemoryCommand();
    if (command == "recovery" && argc == 5)
        return RecoveryCommand(Number(argv[2]), argv[3], argv[4]);
    // The folder comes last; the command puts its file delay.journal there.
    if (command == "journal-delay" && argc == 4)
        return JournalDelayCommand(Number(argv[2]), argv[3]);
    if (command == "smooth" && argc == 3)
        return SmoothBordersCommand(Number(argv[2]));
    if (command == "session" && argc == 4)
        return SessionCommand(argv[2], argv[3]);
    // Writes a JPEG that can then be given to "reference-load" and "display", which both need an
    // existing picture.
    if (command == "make-reference" && argc == 4)
        return MakeReferenceCommand(Number(argv[2]), argv[3]);
    if (command == "reference-load" && argc == 3)
        return ReferenceLoadCommand(argv[2]);
    // The runs come before the picture. A picture that does not load ends the command with 1,
    // before any redraw is timed.
    if (command == "display" && argc == 4)
        return DisplayCommand(Number(argv[2]), argv[3]);
    // Reached by unknown commands and by wrong argument counts alike.
    return Usage();
}
