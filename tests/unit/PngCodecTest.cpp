/*
 * Checks reading and writing of PNG maps against files made by other means: wxWidgets' own writer,
 * libpng driven with raw rows, and chunks put together by hand. Each test works in a TempDir of
 * its own, writes a fixture there, and passes its path to ReadPngSize, DecodePng, DecodePngOfSize
 * or EncodePng. Decoded and FailsSaying carry the two outcomes of a decode: pixels with an empty
 * error, or no image with a stated reason. Expected reasons are compared as text, so rewording a
 * message in the codec means changing it here too.
 */
#include "png/PngCodec.h"
#include "ImageTestImages.h"
#include "PngFileBuilder.h"
#include "support/TempDir.h"

#include "FifoWithoutWriter.h"
#include "SaveFailureConditions.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <vector>

namespace
{
// What a fixture file holds, in the file's own pixel layout.
struct c_RawPng
{
    // Width and height must be set before the fixture is written, since WriteRawPng divides by the
    // height.
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    // The rows lie end to end with no padding between them, and each starts on a byte of its own.
    // WriteRawPng finds where a row begins from the total size alone.
    std::vector<unsigned char> rows; // packed rows, big-endian samples
    std::vector<png_color> palette;
    // May be shorter than the palette: PNG takes the entries beyond its end as opaque, so {0}
    // makes only the first colour transparent.
    std::vector<unsigned char> paletteAlpha;
    png_color_16 colourKey{};
    bool hasColourKey = false;
};

// Plain values only here: libpng leaves by longjmp on error.
bool WriteRawPngRows(std::FILE* file, const c_RawPng* raw, png_bytep* rowPointers)
{
    // With no error handlers given, libpng reports a failure by jumping to the setjmp below, which
    // therefore has to come before the first call that writes. The jump runs no destructors, which
    // is why the file and the row pointers belong to the caller.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, raw->width, raw->height, raw->bitDepth, raw->colourType,
                 raw->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The optional chunks are attached to info before png_write_info, because PLTE and tRNS must
    // stand ahead of the image data in the file.
    if (!raw->palette.empty())
        png_set_PLTE(png, info, raw->palette.data(), static_cast<int>(raw->palette.size()));
    if (!raw->paletteAlpha.empty())
        png_set_tRNS(png, info, raw->paletteAlpha.data(), static_cast<int>(raw->paletteAlpha.size()), nullptr);
    // The same tRNS chunk has two forms: alpha values for palette entries above, or one colour
    // that counts as transparent here. A fixture uses one or the other, according to its colour
    // type.
    if (raw->hasColourKey)
        png_set_tRNS(png, info, nullptr, 0, &raw->colourKey);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteRawPng(const std::string& path, const c_RawPng& raw)
{
    // Derives the row length instead of working it out from the depth and colour type: the 33 x 17
    // RGB fixture has 1683 bytes, so 1683 / 17 = 99 bytes a row. The size must be an exact
    // multiple of the height.
    const std::size_t rowBytes = raw.rows.size() / raw.height;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < raw.height; ++y)
        rowPointers.push_back(const_cast<png_bytep>(raw.rows.data() + y * rowBytes));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = WriteRawPngRows(file, &raw, rowPointers.data());
    // fclose stands first so that the file is closed even when writing failed. Its own result
    // counts as well, since buffered bytes may reach the disk only at this point.
    return std::fclose(file) == 0 && written;
}

// A well-formed header claiming any size, followed by a little image data.
std::string PngClaimingSize(std::uint32_t width, std::uint32_t height)
{
    // The chunks carry correct CRCs, so what is wrong with such a file is its size alone. The data
    // inflates to 64 KiB, whereas 60000 x 60000 RGB pixels need about 10.8 GB.
    return kPngSignature + PngHeaderChunk(width, height, 8, PNG_COLOR_TYPE_RGB)
        + PngChunk("IDAT", Deflated(std::string(64 * 1024, '\0'))) + PngChunk("IEND", "");
}

// Uses wxWidgets' writer rather than EncodePng, so that a mistake shared by the encoder and the
// decoder cannot hide in the decoding tests.
std::string SavedWithWx(const TempDir& dir, const wxImage& image, const char* name)
{
    const std::string path = dir.File(name);
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller still gets the image, and its own comparison goes on from there.
wxImage Decoded(const std::string& path)
{
    wxImage image;
    std::string error;
    EXPECT_TRUE(DecodePng(path, image, error)) << path << ": " << error;
    EXPECT_EQ(error, "");
    return image;
}

// Whether decoding fails as it should: no image, and a reason that
// contains the expected words.
testing::AssertionResult FailsSaying(const std::string& path, const std::string& expected)
{
    // Starts as a valid 8 x 8 image, so that finding it invalid afterwards proves the decoder
    // cleared it, not merely that it never set it.
    wxImage image(8, 8, true);
    std::string error;
    if (DecodePng(path, image, error))
        return testing::AssertionFailure() << "decoded";
    if (image.IsOk())
        return testing::AssertionFailure() << "an image was left behind";
    if (error.find(expected) == std::string::npos)
        return testing::AssertionFailure() << "the reason is \"" << error << "\"";
    return testing::AssertionSuccess();
}
}

TEST(PngCodec, HeaderSizeIsReadOnlyFromRealPngHeaders)
{
    TempDir dir;
    const std::string valid = SavedWithWx(dir, wxImage(64, 32, true), "valid.png");
    WriteWholeFile(dir.File("huge.png"), PngClaimingSize(60000, 60000));
    WriteWholeFile(dir.File("text.png"), "this is not a picture, only some words of text");
    // Twenty bytes are the signature (8), the chunk's length and type (8) and the width (4): the
    // file stops just before the height.
    WriteWholeFile(dir.File("short.png"), ReadWholeFile(valid).substr(0, 20));
    std::string badCrc = ReadWholeFile(valid);
    // Byte 20 is the top byte of the height, so 32 becomes 16777248. That is still a number a
    // header could hold, and only the CRC shows that it is wrong.
    badCrc[20] ^= 1;
    WriteWholeFile(dir.File("badcrc.png"), badCrc);
    WriteWholeFile(dir.File("zero.png"), PngClaimingSize(0, 4096));

    const struct
    {
        const char* name;
        bool ok;
        std::uint32_t width;
        std::uint32_t height;
    } cases[] = {
        {"valid.png", true, 64, 32},   {"huge.png", true, 60000, 60000}, {"text.png", false, 0, 0},
        {"short.png", false, 0, 0},    {"badcrc.png", false, 0, 0},      {"zero.png", false, 0, 0},
        {"missing.png", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Neither 99 nor 0 is a size in the valid files, so the checks below show that the outputs
        // are written in each case, and set to 0 on failure.
        std::uint32_t width = 99;
        std::uint32_t height = 99;
        EXPECT_EQ(ReadPngSize(dir.File(c.name), width, height), c.ok);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(PngCodec, HeadersClaimingMoreThanTheFileCanHoldAreRefusedBeforeDecoding)
{
    TempDir dir;
    // 60000 is within the limit of 65536 a side, so that case gets as far as the comparison with
    // the file's length. 70000 goes over the limit, once as the width and once as the height.
    const struct
    {
        std::uint32_t width;
        std::uint32_t height;
        const char* reason;
    } cases[] = {
        {60000, 60000, "the file is too short to hold the 60000 x 60000 pixels its header gives"},
        {70000, 4, "its header gives a size of 70000 x 4 pixels, beyond 65536 pixels a side"},
        {4, 70000, "4 x 70000 pixels, beyond"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string path = dir.File("claim.png");
        WriteWholeFile(path, PngClaimingSize(c.width, c.height));
        EXPECT_TRUE(FailsSaying(path, c.reason));
    }
}

TEST(PngCodec, TruncatedOrCorruptFilesFailCleanly)
{
    TempDir dir;
    const std::string whole = ReadWholeFile(SavedWithWx(dir, MakeSpeckledImage(200, 150, 5), "whole.png"));
    std::string flipped = whole;
    // The middle of a speckled image's file lies in its compressed pixels, so the chunk layout
    // stays readable and the damage shows up as a CRC that does not match.
    flipped[whole.size() / 2] ^= 0x40;
    // The cuts fall on chunk borders where they can: 8 bytes are the signature, 33 add the whole
    // IHDR chunk (4 + 4 + 13 + 4), and dropping the last 12 removes exactly IEND. In that last
    // case every pixel is present and the file must still be refused.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"signature only", whole.substr(0, 8), "the file is cut short"},
        {"header only", whole.substr(0, 33), "the file is cut short"},
        {"half the data", whole.substr(0, whole.size() / 2), "the file is cut short"},
        {"no end chunk", whole.substr(0, whole.size() - 12), "the file is cut short"},
        {"a flipped bit", flipped, "it is damaged (the CRC of its IDAT chunk does not match)"},
        {"empty", "", "it is not a PNG file"},
        {"not a PNG", "GIF89a and so on", "it is not a PNG file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("broken.png");
        WriteWholeFile(path, c.bytes);
        EXPECT_TRUE(FailsSaying(path, c.reason));
    }
    EXPECT_TRUE(FailsSaying(dir.File("missing.png"), "the file cannot be opened"));
    // A directory exists and has a path like a file's, so it needs a reason different from that of
    // a missing file.
    EXPECT_TRUE(FailsSaying(dir.Path(), "it is not a regular file"));
}

// Choosing a FIFO as a map must not leave the program waiting for a writer.
TEST(PngCodec, FifoIsNeitherSizedNorDecoded)
{
    TempDir dir;
    const std::string path = dir.File("fifo.png");
    const c_FifoWithoutWriter fifo(path);
    ASSERT_TRUE(fifo.Made());
    std::uint32_t width = 99;
    std::uint32_t height = 99;
    // Starts as true, and refused below as false, so that a call which never ran or never finished
    // cannot pass for the right answer.
    bool sized = true;
    EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] { sized = ReadPngSize(path, width, height); }));
    EXPECT_FALSE(sized);
    EXPECT_EQ(width, 0u);
    bool refused = false;
    // Only success or failure survives the conversion to bool; the explanation FailsSaying builds
    // is dropped here.
    EXPECT_TRUE(fifo.FinishesWithoutWaiting([&] { refused = FailsSaying(path, "it is not a regular file"); }));
    EXPECT_TRUE(refused);
}

// The size of a map is judged from its header before it is decoded; a file
// replaced in between must not open as a map of another size.
TEST(PngCodec, FileThatChangedSizeSinceItsHeaderWasReadIsRefused)
{
    TempDir dir;
    const std::string path = dir.File("map.png");
    SavedWithWx(dir, MakeSpeckledImage(64, 64, 3), "map.png");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(ReadPngSize(path, width, height));

    wxImage image;
    std::string error;
    EXPECT_TRUE(DecodePngOfSize(path, width, height, image, error)) << error;
    EXPECT_EQ(image.GetSize(), wxSize(64, 64));

    // The same name now holds an image of equal width and half the height, so comparing widths
    // alone would let it through. The image variable still holds the 64 x 64 pixels decoded above,
    // which the failed call has to clear.
    SavedWithWx(dir, MakeSpeckledImage(64, 32, 3), "map.png");
    EXPECT_FALSE(DecodePngOfSize(path, width, height, image, error));
    EXPECT_FALSE(image.IsOk());
    EXPECT_EQ(error, "the file changed while it was being opened: it now holds 64 x 32 pixels");
}

TEST(PngCodec, DecodesEveryPixelLayoutToEightBitRgb)
{
    TempDir dir;
    struct c_Case
    {
        const char* name;
        c_RawPng raw;
        wxImage expected;
    };
    std::vector<c_Case> cases;

    {   // 16 bits a sample keep the high byte.
        c_RawPng raw;
        raw.width = 2;
        raw.height = 1;
        raw.bitDepth = 16;
        // Samples are two bytes, high byte first: 0x12ab becomes 0x12. Scaling to the nearest
        // 8-bit value would give 0x13, and 0x00ff would give 1 instead of 0, so these values tell
        // the two methods apart.
        raw.rows = {0x12, 0xab, 0x34, 0xcd, 0xff, 0x01, 0x00, 0xff, 0x80, 0x00, 0x01, 0x02};
        wxImage expected(2, 1, false);
        expected.SetRGB(0, 0, 0x12, 0x34, 0xff);
        expected.SetRGB(1, 0, 0x00, 0x80, 0x01);
        cases.push_back({"16-bit colour", raw, expected});
    }
    {   // A 2-bit palette whose first entry is transparent.
        c_RawPng raw;
        raw.width = 4;
        raw.height = 1;
        raw.bitDepth = 2;
        raw.colourType = PNG_COLOR_TYPE_PALETTE;
        raw.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
        raw.paletteAlpha = {0};
        // Four 2-bit indexes share one byte, leftmost pixel in the highest bits: 00, 01, 10, 11
        // pick entries 0, 1, 2 and 3 in turn.
        raw.rows = {0b00011011};
        wxImage expected(4, 1, true);
        expected.SetRGB(1, 0, 255, 0, 0);
        expected.SetRGB(2, 0, 0, 255, 0);
        expected.SetRGB(3, 0, 10, 20, 30);
        // Creates the alpha plane. Without it GetAlpha returns null and the copy below would write
        // through that pointer.
        expected.SetAlpha();
        const unsigned char alpha[] = {0, 255, 255, 255};
        std::memcpy(expected.GetAlpha(), alpha, 4);
        cases.push_back({"palette with transparency", raw, expected});
    }
    {
        c_RawPng raw;
        raw.width = 3;
        raw.height = 1;
        raw.colourType = PNG_COLOR_TYPE_GRAY;
        raw.rows = {0, 77, 255};
        wxImage expected(3, 1, true);
        expected.SetRGB(1, 0, 77, 77, 77);
        expected.SetRGB(2, 0, 255, 255, 255);
        cases.push_back({"grey", raw, expected});
    }
    {   // A colour key makes that colour transparent.
        c_RawPng raw;
        raw.width = 2;
        raw.height = 1;
        raw.rows = {1, 2, 3, 4, 5, 6};
        raw.hasColourKey = true;
        raw.colourKey.red = 4;
        raw.colourKey.green = 5;
        raw.colourKey.blue = 6;
        wxImage expected(2, 1, false);
        expected.SetRGB(0, 0, 1, 2, 3);
        // The keyed pixel keeps its colour and only its alpha becomes 0. The other one gets 255,
        // since the whole image gains an alpha plane.
        expected.SetRGB(1, 0, 4, 5, 6);
        expected.SetAlpha();
        expected.SetAlpha(0, 0, 255);
        expected.SetAlpha(1, 0, 0);
        cases.push_back({"colour key", raw, expected});
    }
    for (const bool withAlpha : {false, true})
    {   // Interlaced rows arrive in seven passes.
        // 33 and 17 are each one more than a multiple of 8, the size of the interlacing pattern,
        // so the passes end in incomplete blocks at the right and bottom edges.
        const wxImage expected = MakeSpeckledImage(33, 17, 9, withAlpha);
        c_RawPng raw;
        raw.width = 33;
        raw.height = 17;
        raw.interlaced = true;
        raw.colourType = withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        for (int i = 0; i < 33 * 17; ++i)
        {
            // wxImage keeps colour and alpha in separate planes, whereas the file wants them pixel
            // by pixel, so three colour bytes are followed by one alpha byte.
            raw.rows.insert(raw.rows.end(), expected.GetData() + i * 3, expected.GetData() + i * 3 + 3);
            if (withAlpha)
                raw.rows.push_back(expected.GetAlpha()[i]);
        }
        cases.push_back({withAlpha ? "interlaced with alpha" : "interlaced", raw, expected});
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("fixture.png");
        ASSERT_TRUE(WriteRawPng(path, c.raw));
        EXPECT_TRUE(SamePixels(Decoded(path), c.expected));
    }
}

TEST(PngCodec, SavedMapsReadBackAsTheSamePixelsAtEightBits)
{
    TempDir dir;
    // Large images are deflated in two halves at once, joined into one
    // stream; noise (no larger than needed: level 9 is slow on it) makes
    // the second half give up and the first carry on.
    const struct
    {
        const char* name;
        wxImage image;
    } cases[] = {
        {"small", MakeSpeckledImage(130, 70, 21)},
        {"small with alpha", MakeSpeckledImage(130, 70, 22, true)},
        {"regions in two halves", MakeRegionImage(512, 512, false)},
        {"regions with alpha in two halves", MakeRegionImage(512, 300, true)},
        {"noise", MakeSpeckledImage(400, 400, 23)},
        {"noise with alpha", MakeSpeckledImage(300, 300, 24, true)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("map.png");
        std::string error;
        ASSERT_TRUE(EncodePng(c.image, path, error)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(SamePixels(Decoded(path), c.image));

        const std::string bytes = ReadWholeFile(path);
        // Guards the fixed offsets below. After 8 bytes of signature and 4 of length, the type
        // stands at 12, width at 16, height at 20, bit depth at 24 and colour type at 25.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        EXPECT_EQ(bytes[25], c.image.HasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);

        // Another reader, checking every CRC and the Adler-32, sees the same.
        wxImage byWx(path, wxBITMAP_TYPE_PNG);
        EXPECT_TRUE(SamePixels(byWx, c.image));
    }
}

TEST(PngCodec, ProgressClimbsToOneHundred)
{
    TempDir dir;
    const std::string path = dir.File("map.png");
    std::vector<int> saving;
    std::string error;
    ASSERT_TRUE(EncodePng(MakeRegionImage(300, 600, false), path, error, [&](int p) { saving.push_back(p); }));
    std::vector<int> loading;
    wxImage image;
    ASSERT_TRUE(DecodePng(path, image, error, [&](int p) { loading.push_back(p); }));
    // Both lists follow the same rules: steps may repeat but not fall, none is negative, and the
    // last is exactly 100. The check for an empty list comes first because front and back need an
    // element.
    for (const auto* steps : {&saving, &loading})
    {
        ASSERT_FALSE(steps->empty());
        EXPECT_TRUE(std::is_sorted(steps->begin(), steps->end()));
        EXPECT_GE(steps->front(), 0);
        EXPECT_EQ(steps->back(), 100);
    }
}

TEST(PngCodec, FailedSaveLeavesThePreviousFileAndSaysWhy)
{
    TempDir dir;
    const std::string path = dir.File("map.png");
    WriteWholeFile(path, "the user's previous map");

    // Noise does not compress, so the write runs into a small file size limit.
    std::string error;
    bool saved = false;
    {
        // The limit lives in a block of its own, so that it covers the save and not the checks
        // that follow. The pixels take 256 x 256 x 3 = 196608 bytes, far more than 4096.
        const c_FileSizeLimit limit(4096);
        saved = EncodePng(MakeSpeckledImage(256, 256, 4), path, error);
    }

    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("write failed"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(path), "the user's previous map");
    // Only map.png may be in the folder. This has to be counted while it is the only file the test
    // has made there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file left";

    EXPECT_FALSE(EncodePng(wxImage(8, 8, true), dir.File("no/such/folder/map.png"), error));
    EXPECT_FALSE(error.empty());
    // An invalid image is aimed at the existing file, so the last check also shows that refusing
    // it does not empty or replace that file.
    EXPECT_FALSE(EncodePng(wxImage(), path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadWholeFile(path), "the user's previous map");
}
