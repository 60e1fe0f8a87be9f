#include "app/App.h"
#include "check/CommandLine.h"

#include <iostream>

wxIMPLEMENT_APP_NO_MAIN(cApp);

// The command-line modes run before wxWidgets starts, so that they need no
// display and never initialise GTK.
int main(int argc, char** argv)
{
    if (IsCommandLineMode(argc, argv))
        return RunCommandLine(argc, argv, std::cout, std::cerr);
    return wxEntry(argc, argv);
}
