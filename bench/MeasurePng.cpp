// Opening and saving 16K maps: the program's codec, and wxImage's PNG
// handler as the straightforward way it replaced.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "base/HugePages.h"
#include "png/PngCodec.h"

#include <wx/log.h>

#include <cstdlib>
#include <cstring>

namespace
{
bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() && a.HasAlpha() == b.HasAlpha()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

}

int MakeMapCommand(int side, const std::string& path)
{
    std::string error;
    if (!EncodePng(MakeTestMap(side), path, error))
        return Fail(path + ": " + error);
    return 0;
}

// The file is read back by wxWidgets' own PNG handler, not by the code that
// wrote it.
int CheckCommand(int side, const std::string& path, bool afterSession)
{
    wxImage saved;
    {
        wxLogNull quiet;
        saved.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    const wxImage expected = afterSession ? ExpectedSessionMap(side) : MakeTestMap(side);
    if (!SamePixels(saved, expected))
        return Fail(path + " does not decode to the expected pixels");
    PrintFigure("same_pixels", 1);
    return 0;
}

// A fast open proves nothing unless it yields the right pixels.
int CheckOpenCommand(int side, const std::string& path)
{
    wxImage opened;
    std::string error;
    if (!DecodePng(path, opened, error) || !SamePixels(opened, MakeTestMap(side)))
        return Fail(path + " does not open to the expected pixels");
    PrintFigure("same_pixels", 1);
    return 0;
}

// The first open of a fresh process, then the same file again once the
// first map is gone, as when a user opens another map: memory the system
// has just taken back is quicker to hand out again than memory it has not
// touched for a while.
int OpenCommand(const std::string& path)
{
    std::string error;
    for (const char* figure : {"seconds", "seconds_again"})
    {
        wxImage map;
        bool opened = false;
        PrintFigure(figure, SecondsOf([&] { opened = DecodePng(path, map, error); }));
        if (!opened)
            return Fail("cannot open " + path + ": " + error);
    }
    return 0;
}

// What the system charges for the map's memory alone: a buffer of a 16K
// map's size in plain 4 KiB pages, or asking for huge pages before it is
// written, as the program did before it asked only once a map was whole;
// written once by one thread.
int FreshMemoryCommand(bool smallPages)
{
    const std::size_t bytes = std::size_t(16384) * 16384 * 3;
    unsigned char* buffer = nullptr;
    PrintFigure("seconds", SecondsOf([&] {
        buffer = smallPages ? static_cast<unsigned char*>(std::malloc(bytes)) : AllocateLargeBuffer(bytes);
        if (buffer != nullptr && !smallPages)
            AskForHugePages(buffer, bytes);
        if (buffer != nullptr)
            std::memset(buffer, 1, bytes);
    }));
    const bool taken = buffer != nullptr;
    std::free(buffer);
    return taken ? 0 : Fail("out of memory");
}

int OpenWxCommand(const std::string& path)
{
    wxImage map;
    bool opened = false;
    PrintFigure("seconds", SecondsOf([&] { opened = map.LoadFile(path, wxBITMAP_TYPE_PNG); }));
    return opened ? 0 : Fail("cannot open " + path);
}

int SaveCommand(const std::string& source, const std::string& path)
{
    wxImage map;
    std::string error;
    if (!DecodePng(source, map, error))
        return Fail("cannot open " + source + ": " + error);
    bool saved = false;
    PrintFigure("seconds", SecondsOf([&] { saved = EncodePng(map, path, error); }));
    return saved ? 0 : Fail(path + ": " + error);
}

int SaveWxCommand(const std::string& source, const std::string& path)
{
    wxImage map;
    std::string error;
    if (!DecodePng(source, map, error))
        return Fail("cannot open " + source + ": " + error);
    map.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 9);
    map.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_MEM_LEVEL, 9);
    map.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_STRATEGY, 0);
    map.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
    bool saved = false;
    PrintFigure("seconds", SecondsOf([&] { saved = map.SaveFile(path, wxBITMAP_TYPE_PNG); }));
    return saved ? 0 : Fail("cannot save " + path);
}
