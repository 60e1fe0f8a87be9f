#include "brushes/BrushImageFile.h"

#include "common/RegularFile.h"
#include "common/NarrowText.h"
#include "common/SafeFileWriter.h"
#include "png/PngChunks.h"
#include "png/PngCodec.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <cstring>
#include <vector>

bool LoadBrushImage(const wxString& path, wxImage& image)
{
    // Opened by its bytes: the name may hold bytes that wxWidgets' own file
    // name conversion would turn into another name.
    const std::string fileName = EncodeFileName(path);
    if (fileName.empty() || IsSpecialFile(fileName))
        return false;
    c_FileHandle file = OpenRegularFileForReading(fileName);
    if (!file)
    {
        // What wxWidgets says when it opens the file by name.
        wxLogError("Can't load image from file '%s': file does not exist.", path);
        return false;
    }
    // wxWidgets would allocate whatever size the header claims.
    const std::string refusal = PngSizeRefusal(file.get());
    if (!refusal.empty())
    {
        wxLogError("Can't load image from file '%s': %s.", path, wxString(refusal));
        return false;
    }
    wxFFileInputStream stream(file.release()); // closes the file
    wxImage picture;
    if (!picture.LoadFile(stream, wxBITMAP_TYPE_PNG))
        return false;
    image = picture.ConvertToMono(255, 255, 255);
    // ConvertToMono carries alpha and a mask colour over; the brush relies
    // on black alone to mark what is outside it.
    image.SetMask(false);
    if (image.HasAlpha())
        image.ClearAlpha();
    return true;
}

namespace
{
bool EncodeImage(const wxImage& image, const std::string& path, std::vector<char>& encoded,
                 std::string& error)
{
    if (!image.IsOk())
    {
        error = "the brush has no image";
        return false;
    }
    const wxString extension = wxFileName(DecodeNarrowText(path)).GetExt().Lower();
    const wxImageHandler* handler = wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY);
    if (handler == nullptr)
    {
        error = "no image format for the extension \"" + EncodeNarrowText(extension) + "\"";
        return false;
    }
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, handler->GetType()))
    {
        error = "the image could not be encoded";
        return false;
    }
    encoded.resize(static_cast<std::size_t>(stream.GetLength()));
    stream.CopyTo(encoded.data(), encoded.size());
    return true;
}
}

bool WriteBrushImage(const std::string& path, const wxImage& image, c_SafeFileWriter& file, std::string& error)
{
    std::vector<char> encoded;
    if (!EncodeImage(image, path, encoded, error))
        return false;
    if (!file.IsOpen() || !file.Write(encoded.data(), encoded.size()))
    {
        error = file.Error();
        return false;
    }
    return true;
}

bool IsPngFile(const std::string& path)
{
    std::ifstream in;
    if (!OpenRegularFile(path, in))
        return false;
    char start[kPngSignatureBytes];
    return in.read(start, sizeof start) && std::memcmp(start, kPngSignature, sizeof start) == 0;
}
