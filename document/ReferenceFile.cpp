#include "document/ReferenceFile.h"

#include "common/RegularFile.h"
#include "common/ToolkitReports.h"
#include "raster/HugePages.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace
{
struct c_JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<c_JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// A damaged stretch decodes as grey: the rest of the picture still helps.
void IgnoreJpegWarning(j_common_ptr, int) {}

// The largest libjpeg scale n/8 that fits the picture within the side, or
// 1/8 when none does.
unsigned ScaleInEighths(unsigned width, unsigned height, int side)
{
    for (unsigned eighths = 8; eighths > 1; --eighths)
        if ((width * eighths + 7) / 8 <= unsigned(side) && (height * eighths + 7) / 8 <= unsigned(side))
            return eighths;
    return 1;
}

// The fast inverse DCT and plain upsampling: a picture to trace over,
// decoded in about two thirds of the time.
bool DecodeJpeg(std::FILE* file, int side, wxImage& out, std::string& error)
{
    jpeg_decompress_struct info;
    c_JpegError failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = OnJpegError;
    failure.manager.emit_message = IgnoreJpegWarning;
    if (setjmp(failure.jump))
    {
        jpeg_destroy_decompress(&info);
        error = failure.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.scale_num = ScaleInEighths(info.image_width, info.image_height, side);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    out = CreateLargeImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (!out.IsOk())
    {
        jpeg_destroy_decompress(&info);
        error = "not enough memory";
        return false;
    }
    const std::size_t rowBytes = std::size_t(info.output_width) * kRgbChannels;
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = out.GetData() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool IsJpeg(std::FILE* file)
{
    unsigned char start[3] = {};
    const bool jpeg = std::fread(start, 1, 3, file) == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
    std::rewind(file);
    return jpeg;
}

void ShowAlphaOverWhite(wxImage& picture)
{
    if (!picture.HasAlpha())
        return;
    unsigned char* pixel = picture.GetData();
    const unsigned char* alpha = picture.GetAlpha();
    const std::size_t count = std::size_t(picture.GetWidth()) * picture.GetHeight();
    for (std::size_t i = 0; i < count; ++i, pixel += kRgbChannels)
        for (int channel = 0; channel < kRgbChannels; ++channel)
            pixel[channel] = static_cast<unsigned char>((pixel[channel] * alpha[i] + 255 * (255 - alpha[i]) + 127) / 255);
    picture.ClearAlpha();
}

void FitWithin(wxImage& picture, int side)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    if (width <= side && height <= side)
        return;
    const double scale = std::min(double(side) / width, double(side) / height);
    picture.Rescale(std::clamp(int(width * scale), 1, side), std::clamp(int(height * scale), 1, side),
                    wxIMAGE_QUALITY_BOX_AVERAGE);
}

wxImage LoadThroughToolkit(const std::string& path, std::string& error)
{
    c_ToolkitReports reports;
    wxImage picture;
    if (!picture.LoadFile(wxString(path.c_str(), *wxConvFileName)) || !picture.IsOk())
    {
        const wxString why = reports.Text();
        error = why.empty() ? std::string("not a picture this program reads") : std::string(why.utf8_str());
        return wxImage();
    }
    return picture;
}
}

// A JPEG that libjpeg cannot turn into RGB (CMYK) goes through the toolkit.
c_ReferencePicture LoadReferencePicture(const std::string& path, int mapSide)
{
    c_ReferencePicture loaded;
    const c_FileHandle file = OpenRegularFileForReading(path);
    if (!file)
    {
        const std::string why = WhyNotARegularFile(path);
        loaded.error = why.empty() ? "cannot be opened" : why;
        return loaded;
    }
    std::string jpegError;
    if (!IsJpeg(file.get()) || !DecodeJpeg(file.get(), mapSide, loaded.picture, jpegError))
    {
        loaded.picture = LoadThroughToolkit(path, loaded.error);
        if (!loaded.picture.IsOk() && !jpegError.empty())
            loaded.error = jpegError;
    }
    if (!loaded.picture.IsOk())
        return loaded;
    ShowAlphaOverWhite(loaded.picture);
    FitWithin(loaded.picture, mapSide);
    return loaded;
}
