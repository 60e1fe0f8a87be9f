/*
 * Starts wxWidgets without a window, hands the arguments to PixelBenchPrepare, and then runs the
 * registered benchmarks.
 */
#include <benchmark/benchmark.h>
#include <wx/image.h>
#include <wx/init.h>

int PixelBenchPrepare(int& argc, char** argv);

// wxImage needs the library initialised, but no display.
int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    wxInitAllImageHandlers();
    const int exitCode = PixelBenchPrepare(argc, argv);
    // A result of 0 or more is the exit code and ends the program here; a negative one lets the
    // benchmarks run.
    if (exitCode >= 0)
        return exitCode;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
