/*
 * Builds PNG files byte by byte and checks the three verdicts of DecodeRgbPng: decoded, refused
 * with a reason, or left as another kind. A c_MapFile describes the picture, from which the
 * helpers make pixels, filtered rows, a deflated stream and finally the chunks, so a test can step
 * in at any stage and damage just that one. Decoded pictures are compared with what libpng makes
 * of the same bytes. Refusals and handed-over files are also taken through DecodePng, the entry
 * that can pass a file on to libpng.
 */
#include "common/RegularFile.h"
#include "png/PngCodec.h"
#include "png/RgbPngDecoder.h"

#include "ImageTestImages.h"
#include "PngFileBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace
{
// Colour types as the PNG header stores them.
constexpr int kRgb = 2;
constexpr int kRgba = 6;

// What a test file holds and how its rows are stored.
struct c_MapFile
{
    // The defaults make small RGB rows of 1 + 37 * 3 = 112 bytes, filter byte included. Offsets in
    // the tests below are worked out from this width, so changing it means changing them too.
    int width = 37;
    int height = 9;
    bool alpha = false;
    // Filter types by row. The list may be shorter than the picture is high, as here with five
    // types for nine rows.
    std::vector<int> filters = {0, 1, 2, 3, 4};
    // Lengths of the leading IDAT chunks; what remains of the stream follows in a further one, so
    // five sizes can give six chunks.
    std::vector<std::size_t> idatSizes;
    std::string beforeData;
    std::string afterData;
    unsigned seed = 1;
};

// Must give the same bytes each time for the same map: the colour key test reads the first pixel
// from one call, and the file is built from another.
std::vector<unsigned char> PixelsOf(const c_MapFile& map)
{
    return TrickyBytes(std::size_t(map.width) * map.height * (map.alpha ? 4 : 3), map.seed);
}

// The data as it is before deflating: each row is led by its filter type.
std::string RowsOf(const c_MapFile& map)
{
    const int bytesPerPixel = map.alpha ? 4 : 3;
    return FilteredRows(PixelsOf(map), std::size_t(map.width) * bytesPerPixel, bytesPerPixel, map.filters);
}

// Takes the stream apart from the map so that a faulty one can be wrapped in a matching header and
// chunks with correct CRCs. The decoder then meets only the intended damage.
std::string PngWithStream(const c_MapFile& map, const std::string& stream)
{
    return kPngSignature + PngHeaderChunk(map.width, map.height, 8, map.alpha ? kRgba : kRgb) + map.beforeData
        + ImageDataChunks(stream, map.idatSizes) + map.afterData + PngChunk("IEND", "");
}

std::string PngOf(const c_MapFile& map)
{
    return PngWithStream(map, Deflated(RowsOf(map)));
}

// The decoder's verdict on the bytes; error holds its reason.
c_RgbPngDecode Decode(const TempDir& dir, const std::string& bytes, wxImage& image, std::string& error)
{
    // The name is fixed, and the damage test relies on it: it opens the same file again through
    // DecodePng after this call.
    const std::string path = dir.File("map.png");
    WriteWholeFile(path, bytes);
    const c_FileHandle file(std::fopen(path.c_str(), "rb"));
    return DecodeRgbPng(file.get(), image, wxSize(0, 0), error);
}

std::string ColourKeyChunk(int red, int green, int blue)
{
    std::string key;
    // The chunk holds 16 bits per sample, high byte first, even for 8-bit pictures: a red of 200
    // is stored as 0, 200.
    for (const int sample : {red, green, blue})
    {
        key += static_cast<char>(sample >> 8);
        key += static_cast<char>(sample & 0xff);
    }
    return PngChunk("tRNS", key);
}
}

TEST(RgbPngDecoder, DecodesEveryFilterAndChunkLayoutAsLibpngDoes)
{
    TempDir dir;
    struct c_Case
    {
        std::string name;
        c_MapFile map;
    };
    std::vector<c_Case> cases;
    const char* const filterNames[] = {"None", "Sub", "Up", "Average", "Paeth"};
    for (const bool alpha : {false, true})
    {
        const std::string kind = alpha ? ", RGBA" : ", RGB";
        for (int filter = 0; filter < 5; ++filter)
        {
            c_MapFile map;
            map.alpha = alpha;
            map.filters = {filter};
            cases.push_back({std::string(filterNames[filter]) + " in every row" + kind, map});
        }
        c_MapFile mixed;
        mixed.alpha = alpha;
        mixed.height = 12;
        // Starts with Paeth, which also refers to the row above; for the first row PNG takes that
        // row as zeros.
        mixed.filters = {4, 0, 1, 2, 3, 4, 4, 2, 1, 3, 3, 0};
        cases.push_back({"a different filter in each row" + kind, mixed});
        // At one pixel no byte has a left neighbour, and a row is only 3 or 4 bytes long; at five
        // pixels it is 15 or 20.
        for (const int width : {1, 5})
        {
            c_MapFile narrow = mixed;
            narrow.width = width;
            cases.push_back({std::to_string(width) + " pixels wide" + kind, narrow});
        }
        // Rows are unfiltered in place for thousands of rows, each filter
        // after each other one, the data split over many chunks.
        c_MapFile tall = mixed;
        tall.width = 263;
        tall.height = 2500;
        tall.filters = {4, 0, 1, 2, 3, 4, 4, 2, 1, 3, 3, 0, 0, 2, 4, 1, 1, 0, 3, 2, 2, 3, 1, 4, 3};
        tall.idatSizes = std::vector<std::size_t>(40, 8191);
        tall.seed = 7;
        cases.push_back({"2500 rows" + kind, tall});
    }
    {
        c_MapFile map;
        map.idatSizes = {1, 2, 3, 40, 7};
        cases.push_back({"image data in six chunks", map});
        // PNG allows an IDAT chunk without bytes, so a length of zero must not be taken for the
        // end of the image data.
        map.idatSizes = {0, 25, 0, 0, 30};
        cases.push_back({"zero-length chunks at the start, between and at the end", map});
    }
    {
        c_MapFile map;
        // The palette is nine bytes, three entries, which in an RGB file is only a suggestion. The
        // text needs its length given because a zero byte separates keyword and value.
        map.beforeData = PngChunk("PLTE", std::string(9, '\x80')) + PngChunk("tEXt", std::string("Title\0map", 9));
        map.afterData = PngChunk("tEXt", std::string("Author\0me", 9));
        cases.push_back({"a suggested palette and text chunks are passed over", map});
    }
    {   // The key is the colour of the first pixel at least.
        c_MapFile map;
        map.filters = {1, 4};
        const std::vector<unsigned char> pixels = PixelsOf(map);
        const int red = pixels[0], green = pixels[1], blue = pixels[2];
        map.beforeData = ColourKeyChunk(red, green, blue);
        cases.push_back({"a colour key makes its pixels transparent", map});
        // Red and blue get a non-zero high byte while their low bytes still equal the first
        // pixel's. What such a key does to the picture is settled by libpng's result for the same
        // bytes.
        map.beforeData = ColourKeyChunk(0x1000 | red, green, 0xff00 | blue);
        cases.push_back({"a colour key beyond 8 bits", map});
    }

    for (const c_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = PngOf(c.map);
        // A file libpng cannot read would be a mistake in the test's own builder, so the case
        // stops here.
        const wxImage expected = DecodedByLibpng(bytes);
        ASSERT_TRUE(expected.IsOk());
        wxImage image;
        std::string error;
        ASSERT_EQ(Decode(dir, bytes, image, error), c_RgbPngDecode::Decoded) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(SamePixels(image, expected));
    }
}

TEST(RgbPngDecoder, DamagedFilesAreRefusedWithTheReason)
{
    TempDir dir;
    c_MapFile map;
    map.height = 12;
    map.idatSizes = {30, 30};
    const std::string good = PngOf(map);
    const std::string rows = RowsOf(map);
    // The chunk type is four letters, so this is the offset of the first data byte.
    const std::size_t firstData = good.find("IDAT") + 4;
    // The length field stands in the four bytes before the type, so cutting here removes the end
    // chunk whole.
    const std::size_t end = good.find("IEND") - 4;

    std::string changedData = good;
    // Flips one bit within the first chunk's 30 bytes and leaves the stored CRC as it was.
    changedData[firstData + 10] ^= 0x01;
    std::string badEndCrc = good;
    // The file ends with the CRC of the end chunk.
    badEndCrc.back() ^= 0x01;
    std::string unknownFilter = rows;
    // A row takes 112 bytes, so offset 560 is the filter byte of the sixth row. PNG defines types
    // 0 to 4 only.
    unknownFilter[(1 + 37 * 3) * 5] = 5;
    std::string wrongAdler = Deflated(rows);
    // The Adler-32 closes the zlib stream. The chunk CRCs are computed after this change and are
    // right, so only inflating can find it.
    wrongAdler.back() ^= 0x01;
    c_MapFile withText = map;
    withText.beforeData = PngChunk("tEXt", std::string("Title\0map", 9));
    std::string badTextCrc = PngOf(withText);
    // Four bytes of type and nine of text lead to the first byte of this chunk's CRC.
    badTextCrc[badTextCrc.find("tEXt") + 13] ^= 0x01;
    const std::string deflated = Deflated(rows);
    const std::string splitByText = kPngSignature + PngHeaderChunk(37, 12, 8, kRgb) + PngChunk("IDAT", deflated.substr(0, 20))
        + PngChunk("tEXt", std::string("a\0b", 3)) + PngChunk("IDAT", deflated.substr(20)) + PngChunk("IEND", "");

    // Offset 33, where chunks are inserted, is just behind the header: 8 bytes of signature, then
    // 4 of length, 4 of type, 13 of data and 4 of CRC. The cut 40 bytes into the image data lies
    // beyond the first chunk, whose data and CRC take 34, and inside the next chunk's header.
    // Dropping 112 bytes removes exactly one row.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a changed byte of image data", changedData, "CRC"},
        {"a wrong CRC on the end chunk", badEndCrc, "CRC"},
        {"a wrong CRC on a text chunk", badTextCrc, "CRC"},
        {"cut in the image data", good.substr(0, firstData + 40), "cut short"},
        {"cut before the end chunk", good.substr(0, end), "cut short"},
        {"image data one byte longer than the rows", PngWithStream(map, Deflated(rows + "x")), "more than"},
        {"image data a row shorter", PngWithStream(map, Deflated(rows.substr(0, rows.size() - 112))), "fewer"},
        {"image data a byte shorter", PngWithStream(map, Deflated(rows.substr(0, rows.size() - 1))), "fewer"},
        {"a row with filter type 5", PngWithStream(map, Deflated(unknownFilter)), "filter"},
        {"a wrong Adler-32", PngWithStream(map, wrongAdler), "inflated"},
        {"bytes after the end of the stream", PngWithStream(map, Deflated(rows) + "xyz"), "inflated"},
        {"not deflated at all", PngWithStream(map, rows), "inflated"},
        {"no image data", kPngSignature + PngHeaderChunk(37, 12, 8, kRgb) + PngChunk("IEND", ""), "no image data"},
        {"image data split by a text chunk", splitByText, "split"},
        {"an unknown critical chunk", PngWithStream(withText, deflated).insert(33, PngChunk("ABCD", "?")),
         "cannot read"},
        {"a second header", PngWithStream(map, deflated).insert(33, PngHeaderChunk(37, 12, 8, kRgb)), "second header"},
        {"a chunk length beyond 2^31", PngWithStream(map, deflated).insert(33, std::string("\x80\0\0\0tEXt", 8)), "damaged"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts out valid, so that the check below shows a refusal clears the image it was given.
        wxImage image(8, 8, true);
        std::string error;
        EXPECT_EQ(Decode(dir, c.bytes, image, error), c_RgbPngDecode::Refused);
        EXPECT_FALSE(image.IsOk());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        // The public entry must refuse too, with the same reason; a different text would mean the
        // file had gone on to another decoder.
        wxImage throughEntry;
        std::string entryError;
        EXPECT_FALSE(DecodePng(dir.File("map.png"), throughEntry, entryError));
        EXPECT_EQ(entryError, error);
    }
}

// Everything else is left, untouched, to libpng; a file much larger than
// the image it holds is streamed rather than held whole.
TEST(RgbPngDecoder, LeavesOtherKindsAndLargeFilesToLibpng)
{
    TempDir dir;
    const std::string rows = RowsOf(c_MapFile());
    const std::string stream = Deflated(rows);
    // Only the header changes; the stream stays that of 8-bit RGB rows and would not fit most of
    // these headers. The kind has to be told from the header, before the data can be found wrong.
    const auto withHeader = [&](int bitDepth, int colourType, int interlace) {
        return kPngSignature + PngHeaderChunk(37, 9, bitDepth, colourType, interlace) + PngChunk("IDAT", stream)
            + PngChunk("IEND", "");
    };
    c_MapFile large;
    large.width = large.height = 2048;
    large.filters = {0};
    // Level 0 stores the rows uncompressed: 2048 * 2048 * 3 bytes of pixels and 2048 filter bytes,
    // a little over 12 MiB.
    const std::string stored = PngWithStream(large, Deflated(RowsOf(large), 0));

    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"16 bits a sample", withHeader(16, kRgb, 0)},
        {"grey", withHeader(8, 0, 0)},
        {"palette", withHeader(8, 3, 0)},
        {"interlaced", withHeader(8, kRgb, 1)},
        {"stored without compression, 12 MiB", stored},
        {"not a PNG", "GIF89a and so on"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage before(3, 2, true);
        // Copying a wxImage shares its pixel data, and IsSameAs asks whether two images still
        // share it. Even replacing the image with an equal one would therefore be noticed.
        wxImage image = before;
        std::string error;
        EXPECT_EQ(Decode(dir, c.bytes, image, error), c_RgbPngDecode::OtherKind);
        EXPECT_TRUE(image.IsSameAs(before));
    }

    wxImage image;
    std::string error;
    // An RGB file turned away for its size must still load through the entry, with the pixels
    // libpng gives.
    WriteWholeFile(dir.File("large.png"), stored);
    ASSERT_TRUE(DecodePng(dir.File("large.png"), image, error)) << error;
    EXPECT_TRUE(SamePixels(image, DecodedByLibpng(stored)));
}
