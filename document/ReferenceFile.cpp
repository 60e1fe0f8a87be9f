#include "document/ReferenceFile.h"

#include "common/RegularFile.h"
#include "common/ToolkitReports.h"
#include "base/HugePages.h"
#include "raster/RgbPixel.h"
#include "base/TwoHalves.h"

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

// The decoder's settings: RGB, reduced by eighths to fit the side, with the
// fast inverse DCT and plain upsampling (a picture to trace over, decoded in
// about two thirds of the time).
void SetUpDecoder(jpeg_decompress_struct& info, int side)
{
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.scale_num = ScaleInEighths(info.image_width, info.image_height, side);
    info.scale_denom = 8;
}

// Reads the header for the size the picture decodes to, and whether it is
// progressive (its decoder then holds the whole file's coefficients).
bool ReadJpegSize(std::FILE* file, int side, wxSize& size, bool& progressive, std::string& error)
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
    SetUpDecoder(info, side);
    jpeg_calc_output_dimensions(&info);
    size = wxSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    progressive = jpeg_has_multiple_scans(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes the output rows [begin, end) of the file into picture, which has
// the decoder's output size. Rows before begin are only skipped: their
// coefficients are read, but not turned into pixels.
bool DecodeJpegRows(std::FILE* file, int side, wxImage& picture, unsigned begin, unsigned end, std::string& error)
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
    SetUpDecoder(info, side);
    jpeg_start_decompress(&info);
    if (unsigned(picture.GetWidth()) != info.output_width || unsigned(picture.GetHeight()) != info.output_height)
    {
        jpeg_destroy_decompress(&info);
        error = "the file changed while it was read";
        return false;
    }
    if (begin > 0)
        jpeg_skip_scanlines(&info, begin);
    const std::size_t rowBytes = std::size_t(info.output_width) * kRgbChannels;
    while (info.output_scanline < end)
    {
        JSAMPROW row = picture.GetData() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// A large baseline picture is decoded in two halves at once, each by a
// decoder of its own: the second reads its way past the first half without
// decoding it, which costs a fraction of decoding it.
bool DecodeJpeg(const std::string& path, std::FILE* file, int side, wxImage& picture, std::string& error)
{
    wxSize size;
    bool progressive = false;
    if (!ReadJpegSize(file, side, size, progressive, error))
        return false;
    picture = CreateLargeImage(size.x, size.y);
    if (!picture.IsOk())
    {
        error = "not enough memory";
        return false;
    }
    const std::size_t rows = std::size_t(size.y);
    const bool split = !progressive && rows * std::size_t(size.x) >= kSplitThresholdPixels;
    std::string errors[2];
    bool decoded[2] = {true, true};
    RunInTwoHalves(rows, split, [&](int part, std::size_t begin, std::size_t end) {
        const c_FileHandle own = part == 0 ? c_FileHandle() : OpenRegularFileForReading(path);
        std::FILE* from = part == 0 ? file : own.get();
        if (from == nullptr)
        {
            decoded[part] = false;
            errors[part] = "cannot be opened again";
            return;
        }
        std::rewind(from);
        decoded[part] = DecodeJpegRows(from, side, picture, unsigned(begin), unsigned(end), errors[part]);
    });
    error = !decoded[0] ? errors[0] : errors[1];
    return decoded[0] && decoded[1];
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
    if (!IsJpeg(file.get()) || !DecodeJpeg(path, file.get(), mapSide, loaded.picture, jpegError))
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
