#include "png/RgbPngDecoder.h"

#include "common/RegularFile.h"
#include "base/BackgroundPrefault.h"
#include "base/BufferPages.h"
#include "base/HugePages.h"
#include "png/DecodeRefusal.h"
#include "png/PngChunks.h"
#include "png/PngRowFilters.h"
#include "png/RgbaRows.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The file is held whole beside the image only while it is small outright
// or this many times smaller than the image, which keeps the peak within a
// few per cent of the image itself. Biome maps compress some hundred times;
// a large file that does not (noise, a photograph) is streamed instead.
constexpr std::uint64_t kLeastImageBytesPerFileByte = 16;
constexpr std::uint64_t kSmallFileBytes = std::uint64_t(8) << 20;
// An RGBA image gives back the pages it has read in steps of this size.
constexpr std::size_t kGiveBackStepBytes = std::size_t(4) << 20;

using c_Buffer = c_LargeBuffer;

c_Buffer Allocate(std::size_t bytes)
{
    return c_Buffer(AllocateLargeBuffer(bytes));
}

struct c_FreeDecompressor
{
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The image as the file stores it: rows of a filter type byte and then
// rowBytes bytes of pixels.
struct c_RowLayout
{
    std::size_t width = 0;
    std::size_t height = 0;
    int channels = 0;
    std::size_t rowBytes = 0;

    std::size_t StoredRowBytes() const { return 1 + rowBytes; }
    std::size_t StoredBytes() const { return StoredRowBytes() * height; }
    std::size_t PixelCount() const { return width * height; }
};

bool IsRgbKind(const c_PngHeader& header)
{
    return header.bitDepth == 8 && (header.colourType == kPngColourTypeRgb || header.colourType == kPngColourTypeRgba)
        && header.compression == 0 && header.filter == 0 && header.interlace == 0;
}

// The whole file, its head already read; fileBytes becomes what was read.
c_Buffer ReadWholeFile(std::FILE* file, const unsigned char* head, std::size_t& fileBytes)
{
    c_Buffer whole = Allocate(fileBytes);
    if (!whole)
        return whole;
    std::memcpy(whole.get(), head, kPngHeadBytes);
    fileBytes = kPngHeadBytes + std::fread(whole.get() + kPngHeadBytes, 1, fileBytes - kPngHeadBytes, file);
    return whole;
}

// One call, straight into the buffer the image keeps. libdeflate checks
// the Adler-32 of what it inflates.
bool Inflate(const c_PngImageData& data, unsigned char* stored, std::size_t storedBytes, std::string& error)
{
    const std::unique_ptr<libdeflate_decompressor, c_FreeDecompressor> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
    {
        error = "out of memory";
        return false;
    }
    std::size_t readBytes = 0;
    std::size_t inflatedBytes = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor.get(), data.bytes, data.size, stored,
                                                                   storedBytes, &readBytes, &inflatedBytes);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
        error = "it is damaged (its image data holds more than its rows)";
    else if (result != LIBDEFLATE_SUCCESS || readBytes != data.size)
        error = "it is damaged (its image data cannot be inflated)";
    else if (inflatedBytes != storedBytes)
        error = "it is damaged (its image data holds fewer bytes than its rows)";
    else
        return true;
    return false;
}

bool UndoRowFilter(const unsigned char* storedRow, const unsigned char* above, unsigned char* out,
                   const c_RowLayout& layout, std::string& error)
{
    if (UnfilterPngRow(storedRow[0], storedRow + 1, above, out, layout.rowBytes, layout.channels))
        return true;
    error = "it is damaged (a row has an unknown filter type)";
    return false;
}

// The colour key's pixels transparent, all others opaque. libpng compares
// the key's low bytes with 8-bit samples; so does this.
void AlphaFromColourKey(const unsigned char* rgb, unsigned char* alpha, std::size_t width,
                        const std::uint16_t* key)
{
    const unsigned char red = key[0] & 0xff;
    const unsigned char green = key[1] & 0xff;
    const unsigned char blue = key[2] & 0xff;
    for (std::size_t x = 0; x < width; ++x, rgb += 3)
        alpha[x] = rgb[0] == red && rgb[1] == green && rgb[2] == blue ? wxIMAGE_ALPHA_TRANSPARENT : wxIMAGE_ALPHA_OPAQUE;
}

// RGB rows are undone in place, each moved back over the filter type
// bytes before it, onto the row above it.
bool UndoRgbRows(unsigned char* stored, const c_RowLayout& layout, const c_PngImageData& data,
                 unsigned char* alpha, c_PercentProgress& progress, std::string& error)
{
    for (std::size_t y = 0; y < layout.height; ++y)
    {
        unsigned char* out = stored + y * layout.rowBytes;
        const unsigned char* above = y > 0 ? out - layout.rowBytes : nullptr;
        if (!UndoRowFilter(stored + y * layout.StoredRowBytes(), above, out, layout, error))
            return false;
        if (alpha != nullptr)
            AlphaFromColourKey(out, alpha + y * layout.width, layout.width, data.colourKey);
        progress.Report(layout.height + y + 1);
    }
    return true;
}

// RGBA rows are undone into a row of their own and split from there: red,
// green and blue into the stored buffer, behind the rows still to be read,
// alpha into its own plane. Past three quarters the pass reads beyond all
// the RGB pixels will need, and gives those pages back as it goes.
bool UndoRgbaRows(unsigned char* stored, const c_RowLayout& layout, unsigned char* alpha,
                  c_PercentProgress& progress, std::string& error)
{
    std::vector<unsigned char> rows(2 * layout.rowBytes);
    unsigned char* row = rows.data();
    unsigned char* above = row + layout.rowBytes;
    unsigned char* const rgbEnd = stored + layout.PixelCount() * 3;
    unsigned char* givenBackUpTo = rgbEnd;
    for (std::size_t y = 0; y < layout.height; ++y)
    {
        const unsigned char* storedRow = stored + y * layout.StoredRowBytes();
        if (!UndoRowFilter(storedRow, y > 0 ? above : nullptr, row, layout, error))
            return false;
        SplitRgba(row, stored + y * layout.width * 3, alpha + y * layout.width, layout.width);
        std::swap(row, above);
        unsigned char* readUpTo = stored + (y + 1) * layout.StoredRowBytes();
        if (readUpTo >= givenBackUpTo + kGiveBackStepBytes)
        {
            GiveBackPages(givenBackUpTo, readUpTo);
            givenBackUpTo = readUpTo;
        }
        progress.Report(layout.height + y + 1);
    }
    return true;
}

c_RowLayout LayoutOf(const c_PngHeader& header)
{
    c_RowLayout layout;
    layout.width = header.width;
    layout.height = header.height;
    layout.channels = PngSamplesPerPixel(header.colourType);
    layout.rowBytes = layout.width * layout.channels;
    return layout;
}

// The image data inflated, its rows undone; the image takes the buffers
// only at the very end.
bool DecodePixels(const c_RowLayout& layout, c_Buffer whole, const c_PngImageData& data, wxImage& image,
                  std::string& error, const ProgressCallback& progress)
{
    c_Buffer stored = Allocate(layout.StoredBytes());
    const bool hasAlpha = layout.channels == 4 || data.hasColourKey;
    c_Buffer alpha = hasAlpha ? Allocate(layout.PixelCount()) : nullptr;
    if (!stored || (hasAlpha && !alpha))
    {
        error = OutOfMemoryRefusal(layout.width, layout.height);
        return false;
    }
    c_PercentProgress steps(progress, 2 * std::uint64_t(layout.height));
    steps.Report(0);
    {
        // While this core inflates from the start, the other faults the
        // pages in from the end.
        c_BackgroundPrefault prefault(stored.get(), layout.StoredBytes());
        if (!Inflate(data, stored.get(), layout.StoredBytes(), error))
            return false;
    }
    whole.reset();
    steps.Report(layout.height);

    const bool undone = layout.channels == 4
        ? UndoRgbaRows(stored.get(), layout, alpha.get(), steps, error)
        : UndoRgbRows(stored.get(), layout, data, alpha.get(), steps, error);
    if (!undone)
        return false;
    // Shrinking gives back the tail without moving the pixels.
    const std::size_t rgbBytes = layout.PixelCount() * 3;
    if (auto* shrunk = static_cast<unsigned char*>(std::realloc(stored.get(), rgbBytes)))
    {
        (void)stored.release();
        stored.reset(shrunk);
    }
    AskForHugePages(stored.get(), rgbBytes);
    if (!image.Create(static_cast<int>(layout.width), static_cast<int>(layout.height), stored.release(), false))
    {
        error = OutOfMemoryRefusal(layout.width, layout.height);
        return false;
    }
    if (alpha)
        image.SetAlpha(alpha.release(), false);
    return true;
}

// After the head: the rest of the file and its chunks, checked before the
// image's size is weighed against the file's and anything large allocated.
bool DecodeRest(std::FILE* file, const unsigned char* head, const c_PngHeader& header, std::size_t fileBytes,
                wxImage& image, std::string& error, const ProgressCallback& progress)
{
    c_Buffer whole = ReadWholeFile(file, head, fileBytes);
    c_PngImageData data;
    if (!whole)
        error = "out of memory";
    if (!whole || !JoinPngImageData(whole.get(), fileBytes, header, data, error))
        return false;
    const c_RowLayout layout = LayoutOf(header);
    error = DecodeRefusal(layout.width, layout.height, PngPixelBytes(header), layout.channels, fileBytes);
    return error.empty() && DecodePixels(layout, std::move(whole), data, image, error, progress);
}
}

c_RgbPngDecode DecodeRgbPng(std::FILE* file, wxImage& image, const wxSize& expected, std::string& error,
                            const ProgressCallback& progress)
{
    error.clear();
    c_PngHead head;
    if (!ReadPngHead(file, head) || !IsRgbKind(head.header))
        return c_RgbPngDecode::OtherKind;

    const c_PngHeader& header = head.header;
    const std::uint64_t fileBytes = FileBytes(file);
    const std::uint64_t pixelBytes = PngPixelBytes(header);
    // A file that shrank below its head since is left to libpng to refuse.
    if (fileBytes < kPngHeadBytes || fileBytes > std::max(kSmallFileBytes, pixelBytes / kLeastImageBytesPerFileByte))
        return c_RgbPngDecode::OtherKind;
    image = wxImage();
    error = ChangedSizeRefusal(expected, header.width, header.height);
    if (error.empty()
        && DecodeRest(file, head.bytes, header, static_cast<std::size_t>(fileBytes), image, error, progress))
        return c_RgbPngDecode::Decoded;
    image = wxImage();
    return c_RgbPngDecode::Refused;
}
