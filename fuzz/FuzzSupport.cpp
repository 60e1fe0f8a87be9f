#include "fuzz/FuzzSupport.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace
{
std::string g_PrivateFolder;
int g_PrivateFolderFd = -1;
int g_StartFolderFd = -1;

void RemovePrivateFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_PrivateFolder, ignored);
}

// Every save syncs its file to disk, which in memory costs nothing.
std::filesystem::path TemporaryFolder()
{
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

void MakePrivateFolder()
{
    std::string pattern = (TemporaryFolder() / "zp-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("cannot make a private working folder");
        std::abort();
    }
    g_PrivateFolder = pattern;
    g_PrivateFolderFd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    g_StartFolderFd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_PrivateFolderFd < 0 || g_StartFolderFd < 0)
    {
        std::perror("cannot open the working folders");
        std::abort();
    }
    std::atexit(RemovePrivateFolder);
}

void ChangeFolder(int folderFd)
{
    if (fchdir(folderFd) != 0)
    {
        std::perror("cannot change the working folder");
        std::abort();
    }
}
}

c_InFuzzFolder::c_InFuzzFolder()
{
    ChangeFolder(g_PrivateFolderFd);
}

c_InFuzzFolder::~c_InFuzzFolder()
{
    ChangeFolder(g_StartFolderFd);
}

void StartFuzzing()
{
    // The narrow text of the files is read in the locale's encoding, as a
    // user would run the program.
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr)
        std::setlocale(LC_ALL, "C");
    // Reachable from a static for the whole run, so not a leak.
    static wxInitializer* const initializer = new wxInitializer;
    if (!initializer->IsOk())
    {
        std::fputs("cannot initialise wxWidgets\n", stderr);
        std::abort();
    }
    wxInitAllImageHandlers();
    // Failed image loads and the brush code's messages would drown the
    // fuzzer's own output; the sanitizers write to the file descriptor.
    wxLog::EnableLogging(false);
    std::cerr.rdbuf(nullptr);
    MakePrivateFolder();
}

void WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(g_PrivateFolder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
    {
        std::perror(name.c_str());
        std::abort();
    }
}

void WriteFixtureFile(const std::string& name, const std::string& contents)
{
    WriteInputFile(name, reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
}

std::string SmallPngPicture()
{
    wxImage picture(4, 3, true);
    picture.SetRGB(wxRect(1, 1, 2, 1), 255, 255, 255);
    wxMemoryOutputStream stream;
    if (!picture.SaveFile(stream, wxBITMAP_TYPE_PNG))
        std::abort();
    std::string bytes(static_cast<std::size_t>(stream.GetLength()), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
