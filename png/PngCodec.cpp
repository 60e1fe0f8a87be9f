/*
 * Decodes PNG files into wxImage and encodes images or row sources into PNG files. DecodeFile
 * tries DecodeRgbPng first; when that reports another kind, it rewinds and runs libpng in two
 * steps: ReadHeader settles the decoded layout and ReadRows fills the image. Between the two the
 * size is judged and the image is made, so a refused file costs no pixel memory. Both steps report
 * through the error sink of one c_PngReadSession. Encoding passes rows to WritePngStream and
 * commits the file only when that succeeds.
 */
#include "png/PngCodec.h"

#include "common/RegularFile.h"
#include "common/SafeFileWriter.h"
#include "base/BackgroundPrefault.h"
#include "base/HugePages.h"
#include "png/DecodeRefusal.h"
#include "png/PngChunks.h"
#include "png/PngEncoder.h"
#include "png/RgbPngDecoder.h"
#include "png/RgbaRows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Maps in the kinds this program and common tools write are read by
// RgbPngDecoder, every other PNG through libpng; writing deflates on two
// cores (PngEncoder).
// libpng reports errors by longjmp. Every function that calls setjmp below
// holds only plain values, so the jump never skips a destructor; objects
// that need one live in the callers.

namespace
{
struct c_PngErrorSink
{
    char message[256];
    // A flag rather than a failure at once, because libpng reads on after a warning; ReadRows
    // turns it into a failure at the end.
    bool imageDataBeyondRows;
};

constexpr const char* kImageDataBeyondRows = "its image data holds more than its rows";

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    // libpng does not allow its error handler to return. The jump lands in the setjmp of
    // ReadHeader or ReadRows, whichever is running, and makes it return false; the message waits
    // in the sink.
    auto* sink = static_cast<c_PngErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

// libpng only warns of image data beyond the rows, which the map check and
// the decoder of the common kinds refuse; a file is refused for it here too,
// so that whether a map opens never depends on which decoder reads it.
void OnPngWarning(png_structp png, png_const_charp message)
{
    static const char* const kBeyondRows[] = {"Too much image data", "Extra compressed data"};
    auto* sink = static_cast<c_PngErrorSink*>(png_get_error_ptr(png));
    // The text is searched for, not compared whole, because libpng puts the chunk's name before
    // some warnings.
    for (const char* warning : kBeyondRows)
        if (std::strstr(message, warning) != nullptr && !sink->imageDataBeyondRows)
        {
            sink->imageDataBeyondRows = true;
            std::snprintf(sink->message, sizeof sink->message, "%s", kImageDataBeyondRows);
        }
}

// ---- reading -------------------------------------------------------------

struct c_PngLayout
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // Channels and bit depth are those after libpng's transforms, not those in the file.
    int channels = 0;
    int bitDepth = 0;
    // 1, or 7 for an interlaced image.
    int passes = 1;
    std::uint64_t filePixelBytes = 0;
};

bool ReadHeader(png_structp png, png_infop info, c_PngLayout* layout)
{
    // An error in a libpng call below comes back to this line with a value other than 0.
    if (setjmp(png_jmpbuf(png)))
        return false;
    // HasPngSignature has already read these 8 bytes, so libpng must not look for them again.
    png_set_sig_bytes(png, kPngSignatureBytes);
    // Each IDAT chunk's CRC already guards the compressed data.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    // Worked out from the file's own type and depth, not the decoded ones: a 1-bit grey image of
    // 8000 x 8000 is 8,000,000 bytes here but 192,000,000 once decoded to RGB.
    layout->filePixelBytes =
        PngPixelBytes(png_get_image_width(png, info), png_get_image_height(png, info), colourType, bitDepth);

    // The transforms from here on bring the file's pixels to 8-bit RGB or RGBA: 16-bit samples are
    // cut to 8, packed ones get a byte each, palette and grey become colour, and tRNS becomes an
    // alpha channel.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    layout->passes = png_set_interlace_handling(png);
    // Applies the transforms to info, so that the getters below tell the decoded layout: a 4-bit
    // palette image with tRNS now has 4 channels of 8 bits. The transforms must all be set before
    // this call.
    png_read_update_info(png, info);

    layout->width = png_get_image_width(png, info);
    layout->height = png_get_image_height(png, info);
    layout->channels = png_get_channels(png, info);
    layout->bitDepth = png_get_bit_depth(png, info);
    return true;
}

struct c_DecodeTarget
{
    unsigned char* rgb = nullptr;
    // Null for an image without alpha; ReadRows then decodes straight into rgb and needs no
    // rgbaRow.
    unsigned char* alpha = nullptr;
    // RGBA rows are decoded here and split, as wxImage keeps alpha apart.
    unsigned char* rgbaRow = nullptr;
    c_BackgroundPrefault* prefault = nullptr;
};

bool ReadRows(png_structp png, const c_PngLayout* layout, const c_DecodeTarget* target, c_PercentProgress* progress)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const std::size_t width = layout->width;
    std::uint64_t rowsRead = 0;
    for (int pass = 0; pass < layout->passes; ++pass)
    {
        for (png_uint_32 y = 0; y < layout->height; ++y)
        {
            // width is a std::size_t, so the offset is worked out in that type: row 30000 of an
            // image 50000 pixels wide begins at byte 4,500,000,000, beyond 32 bits.
            unsigned char* rgbRow = target->rgb + y * width * 3;
            if (target->alpha == nullptr)
            {
                // Interlaced RGB needs no rebuilding: libpng leaves the pixels of earlier passes
                // in the row, and the row is the image's own.
                png_read_row(png, rgbRow, nullptr);
            }
            else
            {
                unsigned char* alphaRow = target->alpha + y * width;
                // Later interlace passes add pixels to the row built so far.
                if (pass > 0)
                    InterleaveRgba(rgbRow, alphaRow, target->rgbaRow, layout->width);
                png_read_row(png, target->rgbaRow, nullptr);
                SplitRgba(target->rgbaRow, rgbRow, alphaRow, layout->width);
            }
            // Only the first pass enters fresh memory; later ones go over the same rows again.
            if (pass == 0)
                target->prefault->WrittenUpTo((y + 1) * width * 3);
            // Counts rows over all passes, to match the total of height times passes that
            // DecodeOpenFile sets.
            progress->Report(++rowsRead);
        }
    }
    // Reads the rest of the file, so damage behind the last row is found too. The flag is looked
    // at only afterwards, as a warning of excess image data can still come during this call.
    png_read_end(png, nullptr);
    return !static_cast<c_PngErrorSink*>(png_get_error_ptr(png))->imageDataBeyondRows;
}

// Owns libpng's two read structs and the sink they report to. libpng keeps the sink's address, so
// a session must stay where it was made and cannot be copied.
class c_PngReadSession
{
public:
    explicit c_PngReadSession(std::FILE* file)
    {
        m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_Errors, OnPngError, OnPngWarning);
        if (m_Png != nullptr)
            m_Info = png_create_info_struct(m_Png);
        if (m_Info != nullptr)
            png_init_io(m_Png, file);
    }
    // This also holds after a constructor that got only part of the way, since libpng's destroy
    // function accepts null structs.
    ~c_PngReadSession() { png_destroy_read_struct(&m_Png, &m_Info, nullptr); }
    c_PngReadSession(const c_PngReadSession&) = delete;
    c_PngReadSession& operator=(const c_PngReadSession&) = delete;

    // The info struct is made last and only when the first one exists, so it answers for both.
    bool IsReady() const { return m_Info != nullptr; }
    const char* Error() const { return m_Errors.message; }
    png_structp Png() const { return m_Png; }
    png_infop Info() const { return m_Info; }

private:
    c_PngErrorSink m_Errors{};
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
};

// Why libpng gave up on the file.
std::string ReadFailure(std::FILE* file, const char* libpngMessage)
{
    // The stream's own state is asked first, because libpng's message for a failed read does not
    // tell an I/O error from an early end of file.
    if (std::ferror(file))
        return "the file could not be read";
    if (std::feof(file))
        return "the file is cut short";
    return std::string("it is damaged (") + libpngMessage + ")";
}

// An expected size of 0 x 0 accepts any.
bool HasPngSignature(std::FILE* file)
{
    unsigned char signature[kPngSignatureBytes];
    return std::fread(signature, 1, kPngSignatureBytes, file) == kPngSignatureBytes
        && png_sig_cmp(signature, 0, kPngSignatureBytes) == 0;
}

// Why the file is refused before a pixel is decoded; empty when it is not.
std::string RefusalBeforeDecoding(std::FILE* file, c_PngReadSession& session, const wxSize& expected,
                                  c_PngLayout* layout)
{
    if (!session.IsReady())
        return "out of memory";
    if (!ReadHeader(session.Png(), session.Info(), layout))
        return ReadFailure(file, session.Error());
    // MakeDecodeImage and ReadRows count on 3 or 4 bytes a pixel; another layout would not fit the
    // row buffers.
    if (layout->bitDepth != 8 || (layout->channels != 3 && layout->channels != 4))
        return "its pixel format cannot be read";
    std::string refusal = ChangedSizeRefusal(expected, layout->width, layout->height);
    if (!refusal.empty())
        return refusal;
    return DecodeRefusal(layout->width, layout->height, layout->filePixelBytes, layout->channels, FileBytes(file));
}

// Not cleared: every byte is about to be decoded into.
bool MakeDecodeImage(const c_PngLayout& layout, wxImage& image, std::string& error)
{
    image = CreateLargeImage(static_cast<int>(layout.width), static_cast<int>(layout.height));
    if (image.IsOk() && layout.channels == 4)
        image.SetAlpha();
    // The alpha plane is asked for separately, so a four-channel image counts as made only when it
    // has that plane too.
    if (image.IsOk() && (layout.channels != 4 || image.HasAlpha()))
        return true;
    error = OutOfMemoryRefusal(layout.width, layout.height);
    return false;
}

bool DecodeOpenFile(std::FILE* file, wxImage& image, const wxSize& expected, const ProgressCallback& progress,
                    std::string& error)
{
    if (!HasPngSignature(file))
    {
        error = "it is not a PNG file";
        return false;
    }
    c_PngReadSession session(file);
    c_PngLayout layout;
    error = RefusalBeforeDecoding(file, session, expected, &layout);
    // The image is made only when nothing was refused, as error is empty just then.
    if (!error.empty() || !MakeDecodeImage(layout, image, error))
        return false;
    const std::size_t rgbBytes = std::size_t(layout.width) * layout.height * 3;
    c_BackgroundPrefault prefault(image.GetData(), rgbBytes);
    std::vector<unsigned char> rgbaRow;
    c_DecodeTarget target;
    target.rgb = image.GetData();
    target.prefault = &prefault;
    if (layout.channels == 4)
    {
        // One row is enough, since ReadRows splits it into the image before it reads the next.
        rgbaRow.resize(std::size_t(layout.width) * 4);
        target.alpha = image.GetAlpha();
        target.rgbaRow = rgbaRow.data();
    }
    c_PercentProgress steps(progress, std::uint64_t(layout.height) * layout.passes);
    if (ReadRows(session.Png(), &layout, &target, &steps))
    {
        AskForHugePages(image.GetData(), rgbBytes);
        return true;
    }
    error = ReadFailure(file, session.Error());
    return false;
}

bool DecodeFile(const std::string& path, wxImage& image, const wxSize& expected, std::string& error,
                const ProgressCallback& progress)
{
    // Emptied first, so that a file that cannot be opened leaves an invalid image and not the
    // caller's old one.
    image = wxImage();
    const c_FileHandle file = OpenRegularFileForReading(path);
    if (!file)
    {
        error = IsSpecialFile(path) ? "it is not a regular file" : "the file cannot be opened";
        return false;
    }
    // Whole-megabyte reads keep the decoder fed.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 20);
    bool decoded = false;
    switch (DecodeRgbPng(file.get(), image, expected, error, progress))
    {
    case c_RgbPngDecode::Decoded:
        decoded = true;
        break;
    // A refusal is final: only a file of another kind gets a second try through libpng.
    case c_RgbPngDecode::Refused:
        break;
    case c_RgbPngDecode::OtherKind:
        // DecodeRgbPng has read from the stream, so libpng has to start again at the first byte.
        decoded = std::fseek(file.get(), 0, SEEK_SET) == 0
            && DecodeOpenFile(file.get(), image, expected, progress, error);
        break;
    }
    if (decoded)
    {
        error.clear();
        return true;
    }
    // A decode that failed midway may have filled part of the image, which must not reach the
    // caller.
    image = wxImage();
    return false;
}
}

bool ReadPngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height)
{
    // Both stay 0 on failure, and are set only from a sound head.
    width = 0;
    height = 0;
    c_PngHead head;
    const c_FileHandle file = OpenRegularFileForReading(path);
    if (!file || !ReadPngHead(file.get(), head))
        return false;
    width = head.header.width;
    height = head.header.height;
    return true;
}

std::string PngSizeRefusal(std::FILE* file)
{
    // ftell gives -1 for a stream that cannot seek. Nothing is read from it then, as the bytes
    // could not be put back, and no refusal is given.
    const long start = std::ftell(file);
    c_PngHead head;
    const bool isPng = start >= 0 && ReadPngHead(file, head);
    std::fseek(file, start, SEEK_SET);
    // An empty answer therefore does not mean that the file is a PNG.
    if (!isPng)
        return {};
    const c_PngHeader& header = head.header;
    // Grey is counted as decoded to colour: types 0, 2 and 3 give 3 channels, types 4 and 6 have
    // the alpha bit and give 4.
    const int decodedChannels = (header.colourType & kPngColourTypeAlphaBit) != 0 ? 4 : 3;
    return DecodeRefusal(header.width, header.height, PngPixelBytes(header), decodedChannels, FileBytes(file));
}

bool DecodePng(const std::string& path, wxImage& image, std::string& error, const ProgressCallback& progress)
{
    return DecodeFile(path, image, wxSize(0, 0), error, progress);
}

bool DecodePngOfSize(const std::string& path, std::uint32_t width, std::uint32_t height, wxImage& image,
                     std::string& error, const ProgressCallback& progress)
{
    return DecodeFile(path, image, wxSize(static_cast<int>(width), static_cast<int>(height)), error, progress);
}

bool EncodePng(const wxImage& image, const std::string& path, std::string& error, const ProgressCallback& progress)
{
    if (!image.IsOk())
    {
        error = "there is no image to save";
        return false;
    }
    // Wrapping the image as a row source lets both overloads share one path. The wrapper lives
    // until the encoding is over.
    c_ImageRows rows(image);
    return EncodePng(rows, path, error, progress);
}

bool EncodePng(c_PngRowSource& rows, const std::string& path, std::string& error,
               const ProgressCallback& progress)
{
    error.clear();
    c_SafeFileWriter writer(path);
    if (!writer.IsOpen())
    {
        error = writer.Error();
        // WritePngStream is not reached on this path, so the whole range of rows is reported done
        // here.
        rows.Done(0, rows.Height());
        return false;
    }
    // Returning before Commit leaves a file already at path in place.
    if (!WritePngStream(rows, writer, error, progress))
        return false;
    if (!writer.Commit())
    {
        error = writer.Error();
        return false;
    }
    return true;
}
