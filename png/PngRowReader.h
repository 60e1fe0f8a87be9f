#pragma once

#include "common/RegularFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reads a PNG one row at a time, so that a map is never held whole: the
// image data is inflated a few rows at a time, with ISA-L's inflate, about
// twice as fast as zlib's on maps. Every chunk's
// CRC is checked. Each row comes out as packed colours (raster/PackedColour.h)
// the way the map windows would see the file: 16-bit samples keep their high
// byte, grey of 1, 2 or 4 bits is scaled to 0..255, palette indexes take
// their colour, and alpha is left out. Interlaced files are refused.
struct c_PngHeader;
struct inflate_state;

class c_PngRowReader
{
public:
    c_PngRowReader();
    ~c_PngRowReader();
    c_PngRowReader(const c_PngRowReader&) = delete;
    c_PngRowReader& operator=(const c_PngRowReader&) = delete;

    // Reads the head. False with the reason in Error() when the file cannot
    // be opened or is no PNG.
    bool Open(const std::string& path);
    std::uint32_t Width() const;
    std::uint32_t Height() const;

    // Readies row decoding: reads the chunks up to the image data. False
    // with the reason in Error() for a kind of PNG this reader refuses or a
    // damaged file.
    bool Start();
    // The next row, Width() colours. False with the reason in Error()
    // when the file is damaged or cut short; never called past the last row.
    bool NextRow(std::vector<std::uint32_t>& colours);
    // After the last row: reads the rest of the file to its end chunk,
    // checking every CRC, and that the image data held the rows and no
    // more.
    bool Finish();

    const std::string& Error() const { return m_Error; }

private:
    bool Fail(const std::string& why);
    bool ReadChunkStart();
    bool ReadBytes(unsigned char* to, std::size_t size);
    bool SkipChunkData();
    bool ReadChunkEnd();
    bool ReadPalette();
    bool FeedImageData();
    bool InflateRows();
    bool EndImageData();
    bool ToColours(std::vector<std::uint32_t>& colours);

    c_FileHandle m_File;
    // Kept out of this header, so that its users need not see the chunk
    // code's names.
    std::unique_ptr<c_PngHeader> m_HeaderPointer;
    c_PngHeader& m_Header;
    std::string m_Error;

    // The chunk being read: its type, the bytes of its data still unread,
    // and the CRC of what was read of it so far.
    unsigned char m_ChunkType[4] = {};
    std::uint32_t m_ChunkLeft = 0;
    std::uint32_t m_Crc = 0;
    bool m_InImageData = false;

    std::uint32_t m_PaletteColours[256] = {};
    unsigned m_PaletteSize = 0;

    struct c_InflaterDeleter
    {
        void operator()(inflate_state* state) const;
    };
    std::unique_ptr<inflate_state, c_InflaterDeleter> m_Inflater;
    bool m_StreamEnded = false;
    unsigned char m_ZlibHeader[2] = {};
    std::size_t m_ZlibHeaderLeft = 2;
    std::vector<unsigned char> m_Input;
    std::size_t m_RowBytes = 0;
    int m_BytesPerPixel = 1;
    std::uint32_t m_RowsLeft = 0;
    // Filtered rows inflated ahead, and the next of them to hand out.
    std::vector<unsigned char> m_Filtered;
    std::size_t m_FilteredRows = 0;
    std::size_t m_NextFiltered = 0;
    std::vector<unsigned char> m_Row;
    std::vector<unsigned char> m_Above;
    bool m_FirstRow = true;
};
