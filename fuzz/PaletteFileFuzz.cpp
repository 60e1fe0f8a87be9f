// Palette file load, and the save and reload of whatever loaded.
#include "fuzz/FuzzSupport.h"
#include "palette/Palette.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const c_InFuzzFolder inFolder;
    WriteInputFile("in.pal", data, size);
    c_Palette palette;
    const bool failed = palette.Load("in.pal");
    // A failed load never leaves half a palette behind.
    if (failed != palette.error || (failed && palette.Count() != 0))
        std::abort();
    if (failed)
        return 0;

    if (palette.Save("out.pal"))
        std::abort();
    c_Palette reloaded;
    if (reloaded.Load("out.pal") || reloaded.Count() != palette.Count())
        std::abort();
    for (unsigned i = 0; i < palette.Count(); ++i)
    {
        if (reloaded.entries[i].colour != palette.entries[i].colour)
            std::abort();
    }
    return 0;
}
