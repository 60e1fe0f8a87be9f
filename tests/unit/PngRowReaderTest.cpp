/*
 * Tests the reader that hands out a PNG one row of packed colours at a time, on files built chunk
 * by chunk. MakePng makes raw samples, works out the colours they should give from PNG's
 * definitions, and filters, deflates and wraps the same samples into a file; ReadAll then takes
 * the file through Open, Start, NextRow for each row and Finish. Damaged files come either from
 * editing the finished bytes or from passing MakePng another StreamMaker. The last test sends the
 * rows through two stages, one of them on a helper thread, and checks their order.
 */
#include "png/PngRowReader.h"
#include "check/RowPipe.h"
#include "png/PngCodec.h"
#include "raster/PackedColour.h"
#include "support/TempDir.h"
#include "unit/PngFileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The numbers are those stored in the PNG header: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
// RGB with alpha.
struct c_Kind
{
    int colourType;
    int bitDepth;
};

// Samples a pixel, alpha included. Grey and palette pixels both fall through to 1, as a palette
// pixel is a single index.
int SamplesOf(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// The colour a viewer shows for pixel x of a row of raw samples, from PNG's
// definitions: the high byte of 16-bit samples, low-depth grey scaled to
// 0..255, palette indexes looked up.
std::uint32_t ExpectedColour(const c_Kind& kind, const unsigned char* row, std::size_t x,
                             const std::vector<unsigned char>& palette)
{
    const int depth = kind.bitDepth;
    if (depth < 8 || kind.colourType == 3)
    {
        const std::size_t bit = x * depth;
        // Pixels are packed from the high bits down. At depth 2, pixel 5 starts at bit 10: byte 1,
        // shifted right by 8 - 2 - 2 = 4, masked with 3. At depth 8 the shift is 0 and the mask
        // 0xFF, so 8-bit palette indexes can take this path too.
        const unsigned value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        if (kind.colourType == 3)
            return PackColour(palette[3 * value], palette[3 * value + 1], palette[3 * value + 2]);
        // Stretches the largest value to 255: at depth 2 the values 0, 1, 2, 3 become 0, 85, 170,
        // 255.
        const unsigned char grey = static_cast<unsigned char>(value * 255 / ((1u << depth) - 1));
        return PackColour(grey, grey, grey);
    }
    const std::size_t bytes = depth / 8;
    const unsigned char* pixel = row + x * SamplesOf(kind.colourType) * bytes;
    if (kind.colourType == 0 || kind.colourType == 4)
        return PackColour(pixel[0], pixel[0], pixel[0]);
    // Samples are big-endian, so the first byte of each is its high byte, and stepping by the
    // sample's size finds the next one. Alpha is left out of the colour for types 4 and 6.
    return PackColour(pixel[0], pixel[bytes], pixel[2 * bytes]);
}

// A file's bytes together with the colours expected from it, row by row. The colours describe
// undamaged image data, whatever stream the file was given.
struct c_TestPng
{
    std::string file;
    std::vector<std::vector<std::uint32_t>> rows;
};

// Makes the image data stream of the filtered rows.
using StreamMaker = std::string (*)(const std::string& filteredRows);

std::string SoundStream(const std::string& rows)
{
    return Deflated(rows);
}

// The interlace argument only sets the header's field. The rows are still stored top to bottom, so
// such a file serves to test refusal, not decoding.
c_TestPng MakePng(const c_Kind& kind, std::uint32_t width, std::uint32_t height, int interlace = 0,
                  StreamMaker makeStream = SoundStream)
{
    const int bits = SamplesOf(kind.colourType) * kind.bitDepth;
    // Rounds up to whole bytes: 37 pixels of 1 bit take (37 + 7) / 8 = 5 bytes, the last one
    // partly unused.
    const std::size_t rowBytes = (std::size_t(width) * bits + 7) / 8;
    std::vector<unsigned char> pixels = TrickyBytes(rowBytes * height, width * 31 + kind.bitDepth);
    std::vector<unsigned char> palette = TrickyBytes(3 * 256, 7);
    // The file carries only 128 of the 256 colours made above, so an 8-bit index such as 200 is
    // brought down to 72. Smaller depths reach 15 at most and need no change.
    if (kind.colourType == 3)
        for (unsigned char& byte : pixels)
            byte &= kind.bitDepth == 8 ? 0x7F : 0xFF; // indexes within a 128-colour palette
    c_TestPng png;
    png.file = kPngSignature + PngHeaderChunk(width, height, kind.bitDepth, kind.colourType, interlace);
    if (kind.colourType == 3)
        png.file += PngChunk("PLTE", std::string(palette.begin(), palette.begin() + 3 * 128));
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The reader has to pass over this chunk before it comes to the image data.
    png.file += PngChunk("tEXt", std::string("Comment\0x", 9));
    // Filters are taken in turn, so five rows use all of them. They look back a whole pixel but at
    // least one byte, hence the 1 for pixels of fewer than 8 bits.
    const std::string stream = makeStream(FilteredRows(pixels, rowBytes, std::max(1, bits / 8), {0, 1, 2, 3, 4}));
    // The first chunk holds one byte and the second none, so even the two-byte zlib header is
    // split and the reader must carry its state across chunks. A chunk after the image data gives
    // it something to check beyond the last row.
    png.file += ImageDataChunks(stream, {1, 0, 5, 100}) + PngChunk("tIME", "1234567") + PngChunk("IEND", "");
    for (std::uint32_t y = 0; y < height; ++y)
    {
        png.rows.emplace_back();
        for (std::uint32_t x = 0; x < width; ++x)
            png.rows.back().push_back(ExpectedColour(kind, pixels.data() + y * rowBytes, x, palette));
    }
    return png;
}

// Reads the whole file; the error when it cannot.
std::string ReadAll(const std::string& path, std::vector<std::vector<std::uint32_t>>& rows)
{
    c_PngRowReader reader;
    if (!reader.Open(path) || !reader.Start())
        return reader.Error();
    std::vector<std::uint32_t> row;
    for (std::uint32_t y = 0; y < reader.Height(); ++y)
    {
        if (!reader.NextRow(row))
            return reader.Error();
        rows.push_back(row);
    }
    return reader.Finish() ? "" : reader.Error();
}
}

TEST(PngRowReader, GivesTheColoursOfEveryKindOfPng)
{
    // These are all the pairs of colour type and depth that PNG allows. With 37 pixels a row,
    // depths 1, 2 and 4 end in a partly used byte.
    const c_Kind kinds[] = {{2, 8}, {2, 16}, {6, 8}, {6, 16}, {0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16},
                            {4, 8}, {4, 16}, {3, 1}, {3, 2}, {3, 4}, {3, 8}};
    TempDir dir;
    for (const c_Kind& kind : kinds)
    {
        SCOPED_TRACE("colour type " + std::to_string(kind.colourType) + ", depth " + std::to_string(kind.bitDepth));
        const c_TestPng png = MakePng(kind, 37, 23);
        WriteWholeFile(dir.File("map.png"), png.file);
        std::vector<std::vector<std::uint32_t>> rows;
        EXPECT_EQ(ReadAll(dir.File("map.png"), rows), "");
        EXPECT_EQ(rows, png.rows);
    }
}

TEST(PngRowReader, RefusesDamagedAndInterlacedFiles)
{
    TempDir dir;
    const std::string good = MakePng({2, 8}, 40, 30).file;
    std::string badCrc = good;
    // Skips the four letters of the type and changes the third byte of the chunk's data, leaving
    // its stored CRC as it was.
    badCrc[good.find("tIME") + 6] ^= 1;
    std::string badData = good;
    badData[good.rfind("IDAT") + 20] ^= 0x55;
    // A chunk starts with its length, four bytes ahead of its type, so this is where the last IDAT
    // chunk ends and others can be put in.
    const std::size_t afterImageData = good.find("tIME") - 4;
    std::string bytesInALaterChunk = good;
    bytesInALaterChunk.insert(afterImageData, PngChunk("IDAT", "xy"));
    std::string splitImageData = good;
    // The added IDAT chunk is empty, so the stream itself is untouched: what must be refused is
    // only that another kind of chunk stands between two of them.
    splitImageData.insert(afterImageData, PngChunk("tEXt", std::string("a\0b", 3)) + PngChunk("IDAT", ""));
    // Cutting 60 bytes removes IEND (12), tIME (19) and the last 29 bytes of the image data chunk.
    // The two files with bad headers need no image data, as they have to be refused on the header
    // alone.
    const struct
    {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 60), "cut short"},
        {"CRC after the image data", badCrc, "CRC of a tIME chunk"},
        {"damaged image data", badData, "damaged"},
        {"bytes after the stream in a chunk of their own", bytesInALaterChunk, "bytes follow the end of its stream"},
        {"image data split by another chunk", splitImageData, "split by other chunks"},
        {"interlaced", MakePng({2, 8}, 8, 8, 1).file, "interlaced"},
        {"RGB of 4 bits", kPngSignature + PngHeaderChunk(8, 8, 4, 2) + PngChunk("IEND", ""), "do not go together"},
        {"unknown colour type", kPngSignature + PngHeaderChunk(8, 8, 8, 5) + PngChunk("IEND", ""), "do not go"},
        {"no PNG", "just text", "not a PNG"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWholeFile(dir.File("map.png"), c.file);
        std::vector<std::vector<std::uint32_t>> rows;
        EXPECT_NE(ReadAll(dir.File("map.png"), rows).find(c.error), std::string::npos) << ReadAll(dir.File("map.png"), rows);
    }
}

namespace
{
// The rows' stream with a zero byte more than they hold: one row's filter
// type too many.
std::string StreamOfMoreThanTheRows(const std::string& rows)
{
    return Deflated(rows + std::string(1, '\0'));
}

std::string StreamOfAWholeRowMore(const std::string& rows)
{
    // 23 is the height the test below passes to MakePng and must change with it. For 37 RGB pixels
    // of 8 bits the filtered rows are 23 x 112 bytes, so this repeats 112: a filter type and a
    // full row.
    return Deflated(rows + rows.substr(0, rows.size() / 23));
}

std::string StreamFollowedByBytes(const std::string& rows)
{
    return Deflated(rows) + "junk";
}

// Every row, but the stream's last block and its sum never come.
std::string StreamThatDoesNotEnd(const std::string& rows)
{
    z_stream zlib{};
    deflateInit(&zlib, 9);
    std::string stream(compressBound(rows.size()) + 64, '\0');
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()));
    zlib.avail_in = static_cast<uInt>(rows.size());
    zlib.next_out = reinterpret_cast<Bytef*>(stream.data());
    zlib.avail_out = static_cast<uInt>(stream.size());
    // A sync flush writes out everything given so far, ending on a whole byte, but marks no block
    // as the last. The rows can thus all be inflated while the stream remains open.
    deflate(&zlib, Z_SYNC_FLUSH);
    stream.resize(zlib.total_out);
    deflateEnd(&zlib);
    return stream;
}

std::string StreamWithoutItsSum(const std::string& rows)
{
    const std::string stream = Deflated(rows);
    // A zlib stream ends with a four-byte Adler-32 of the unpacked data. Only that is removed, so
    // the last block is still complete.
    return stream.substr(0, stream.size() - 4);
}
}

// The windows open a file only when its image data is exactly its rows:
// the row reader refuses what they refuse, in the kinds libpng reads for
// them as in those they read themselves.
TEST(PngRowReader, RefusesImageDataThatIsNotExactlyTheRows)
{
    const c_Kind kinds[] = {{2, 8}, {6, 8}, {0, 8}, {3, 8}, {0, 16}, {2, 16}};
    const struct
    {
        const char* name;
        StreamMaker makeStream;
        const char* error;
    } damages[] = {
        {"a byte more", StreamOfMoreThanTheRows, "the image data is damaged (it holds more than the rows)"},
        {"a row more", StreamOfAWholeRowMore, "the image data is damaged (it holds more than the rows)"},
        {"bytes after the stream", StreamFollowedByBytes, "the image data is damaged (bytes follow the end"},
        {"a stream that does not end", StreamThatDoesNotEnd, "the image data ends early"},
        {"a stream without its sum", StreamWithoutItsSum, "the image data ends early"},
    };
    TempDir dir;
    for (const c_Kind& kind : kinds)
        for (const auto& damage : damages)
        {
            SCOPED_TRACE(std::string(damage.name) + ", colour type " + std::to_string(kind.colourType) + ", depth "
                         + std::to_string(kind.bitDepth));
            WriteWholeFile(dir.File("map.png"), MakePng(kind, 37, 23, 0, damage.makeStream).file);
            wxImage image;
            std::string windowsError;
            // Only the refusal is required of DecodePng. Its wording may differ from the row
            // reader's and is printed just to help explain a failure.
            EXPECT_FALSE(DecodePng(dir.File("map.png"), image, windowsError));
            std::vector<std::vector<std::uint32_t>> rows;
            const std::string error = ReadAll(dir.File("map.png"), rows);
            // Searching backwards from position 0 can match only at the start, so the reader's
            // error must begin with these words.
            EXPECT_EQ(error.rfind(damage.error, 0), 0u) << error << "; the windows say " << windowsError;
        }
}

// Rows read on a helper thread go through both stages in order, every
// one; a file cut short stops them with the reader's reason.
TEST(PngRowReader, RowsReadInTwoStagesComeInOrder)
{
    const TempDir dir;
    constexpr int kWidth = 4096;
    constexpr int kHeight = 1000;
    wxImage map(kWidth, kHeight);
    // Each row has one colour that encodes its number: row 300 gets red 44 and green 1. The 1000
    // rows all differ, so a lost, repeated or swapped row shows up.
    for (int y = 0; y < kHeight; ++y)
        map.SetRGB(wxRect(0, y, kWidth, 1), static_cast<unsigned char>(y), static_cast<unsigned char>(y >> 8), 7);
    std::string error;
    ASSERT_TRUE(EncodePng(map, dir.File("rows.png"), error)) << error;
    const std::string whole = ReadWholeFile(dir.File("rows.png"));
    WriteWholeFile(dir.File("cut.png"), whole.substr(0, whole.size() * 2 / 3));
    for (const bool cut : {false, true})
    {
        SCOPED_TRACE(cut ? "cut short" : "whole");
        c_PngRowReader reader;
        ASSERT_TRUE(reader.Open(dir.File(cut ? "cut.png" : "rows.png")));
        ASSERT_TRUE(reader.Start());
        // Each stage's own, read once both have ended.
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        std::uint32_t firstOutOfOrder = 0;
        std::uint32_t secondOutOfOrder = 0;
        const bool read = ReadRowsInTwoStages(
            reader, kHeight,
            [&](const std::vector<std::uint32_t>& row, std::vector<c_RegionRun>& runs) {
                // Mismatches are counted here and checked after both stages have ended. The size
                // is compared before the first pixel is looked at.
                firstOutOfOrder += row.size() != kWidth || row.front() != PackColour(first & 0xFF, first >> 8, 7);
                SplitIntoRuns(row, runs);
                ++first;
            },
            [&](const std::vector<c_RegionRun>& runs) {
                // A row of one colour must arrive as a single run. Testing the count first keeps
                // runs[0] from being read when there is none.
                secondOutOfOrder += runs.size() != 1 || runs[0].colour != PackColour(second & 0xFF, second >> 8, 7);
                ++second;
            },
            error);
        EXPECT_EQ(firstOutOfOrder, 0u);
        EXPECT_EQ(secondOutOfOrder, 0u);
        EXPECT_EQ(read, !cut);
        if (cut)
        {
            // The second stage sees only what the first passed on, so it may lag behind when
            // reading stops but can never be ahead.
            EXPECT_LE(second, first);
            EXPECT_LT(second, std::uint32_t(kHeight));
            EXPECT_EQ(error, reader.Error());
            EXPECT_FALSE(error.empty());
        }
        else
        {
            EXPECT_EQ(first, std::uint32_t(kHeight));
            EXPECT_EQ(second, std::uint32_t(kHeight));
            // Finish is asked for only on the whole file, where all rows have been taken and the
            // end of the file remains to be checked.
            EXPECT_TRUE(reader.Finish()) << reader.Error();
        }
    }
}
