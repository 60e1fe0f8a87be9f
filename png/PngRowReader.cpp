/*
 * Reads a PNG one row at a time, without holding the whole image: chunk data feeds a raw inflater,
 * each inflated row is unfiltered against the row above, and the result becomes packed colours
 * with any alpha dropped. Calls go Open, Start, NextRow once for each of Height rows, then Finish,
 * since each takes up the file position and state the last one left. The chunk being read is
 * shared state: m_ChunkLeft counts its unread data bytes and m_Crc is the running sum over its
 * type and data. Failures return false with the first reason kept in m_Error.
 */
#include "png/PngRowReader.h"

#include "raster/PackedColour.h"
#include "png/PngChunks.h"
#include "png/PngRowFilters.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::size_t kInputBytes = 256 * 1024;
// Inflating into a few MiB at a time keeps the inflater in its fast loop.
constexpr std::size_t kFilteredBytes = 2 * 1024 * 1024;
// The PNG limit on a chunk's length.
constexpr std::uint32_t kLargestChunk = 0x7FFFFFFFu;
// The Adler-32 sum that ends a zlib stream.
constexpr std::uint64_t kZlibSumBytes = 4;

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would
    // overflow when shifted by 24.
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

bool IsCritical(const unsigned char* type)
{
    // Bit 5 is the lower-case bit of the type's first letter: 'I' (0x49) has it clear and is
    // critical, 't' (0x74) has it set and may be skipped.
    return (type[0] & 0x20) == 0;
}

// The bit depths PNG allows for each colour type.
bool IsAllowedKind(unsigned char colourType, unsigned char depth)
{
    // ToColours relies on these pairs: colour samples are whole bytes, and a depth of 16 never
    // reaches its code for packed samples.
    switch (colourType)
    {
    case kPngColourTypeGrey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPngColourTypePalette:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kPngColourTypeRgb:
    case kPngColourTypeGreyAlpha:
    case kPngColourTypeRgba:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

std::uint32_t Grey(unsigned value)
{
    return PackColour(static_cast<unsigned char>(value), static_cast<unsigned char>(value),
                      static_cast<unsigned char>(value));
}
}

// m_Header is a reference into the object m_HeaderPointer owns, so the pointer must be initialised
// first, which means declared first in the class.
c_PngRowReader::c_PngRowReader() : m_HeaderPointer(std::make_unique<c_PngHeader>()), m_Header(*m_HeaderPointer)
{
}

std::uint32_t c_PngRowReader::Width() const
{
    return m_Header.width;
}

std::uint32_t c_PngRowReader::Height() const
{
    return m_Header.height;
}

c_PngRowReader::~c_PngRowReader() = default;

void c_PngRowReader::c_InflaterDeleter::operator()(inflate_state* state) const
{
    delete state;
}

bool c_PngRowReader::Fail(const std::string& why)
{
    // The first reason wins: a caller further up may fail again with a vaguer message, and the
    // exact one from below must survive. The false return lets callers write "return Fail(...)".
    if (m_Error.empty())
        m_Error = why;
    return false;
}

bool c_PngRowReader::Open(const std::string& path)
{
    m_File = OpenRegularFileForReading(path);
    if (!m_File)
        return Fail("cannot be opened as a file");
    c_PngHead head;
    if (!ReadPngHead(m_File.get(), head))
        return Fail("is not a PNG file");
    m_Header = head.header;
    return true;
}

bool c_PngRowReader::ReadBytes(unsigned char* to, std::size_t size)
{
    if (std::fread(to, 1, size, m_File.get()) != size)
        return Fail("the file is cut short");
    return true;
}

bool c_PngRowReader::ReadChunkStart()
{
    unsigned char start[8];
    if (!ReadBytes(start, sizeof start))
        return false;
    m_ChunkLeft = BigEndian32(start);
    if (m_ChunkLeft > kLargestChunk)
        return Fail("a chunk is longer than PNG allows");
    std::memcpy(m_ChunkType, start + 4, 4);
    // The CRC of a chunk covers its type and data but not its length, so it starts here with the
    // type's four bytes.
    m_Crc = crc32(0, start + 4, 4);
    return true;
}

// Reads the data instead of seeking past it, because the CRC needs the bytes. It also finishes a
// chunk whose data was partly taken already, as EndImageData needs.
bool c_PngRowReader::SkipChunkData()
{
    unsigned char buffer[4096];
    while (m_ChunkLeft > 0)
    {
        const std::size_t size = std::min<std::size_t>(m_ChunkLeft, sizeof buffer);
        if (!ReadBytes(buffer, size))
            return false;
        m_Crc = crc32(m_Crc, buffer, static_cast<uInt>(size));
        m_ChunkLeft -= static_cast<std::uint32_t>(size);
    }
    return true;
}

bool c_PngRowReader::ReadChunkEnd()
{
    unsigned char crc[4];
    if (!ReadBytes(crc, sizeof crc))
        return false;
    if (BigEndian32(crc) != m_Crc)
        return Fail(std::string("the CRC of a ") + ChunkTypeText(m_ChunkType) + " chunk is wrong");
    return true;
}

bool c_PngRowReader::ReadPalette()
{
    // This bound must come before the read: it is what keeps the data within the 768 bytes of
    // colours.
    if (m_ChunkLeft % 3 != 0 || m_ChunkLeft > 3 * 256)
        return Fail("the palette chunk is damaged");
    unsigned char colours[3 * 256];
    const std::size_t size = m_ChunkLeft;
    if (!ReadBytes(colours, size))
        return false;
    m_Crc = crc32(m_Crc, colours, static_cast<uInt>(size));
    m_ChunkLeft = 0;
    m_PaletteSize = static_cast<unsigned>(size / 3);
    for (unsigned i = 0; i < m_PaletteSize; ++i)
        m_PaletteColours[i] = PackColour(colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
    return true;
}

bool c_PngRowReader::Start()
{
    if (m_Header.interlace != 0)
        return Fail("interlaced PNGs are not read row by row; save the map without interlacing");
    if (m_Header.compression != 0 || m_Header.filter != 0)
        return Fail("the PNG header names an unknown compression or filter method");
    // Past this check the colour type is a known one, so the sample count and the sizes derived
    // from it hold.
    if (!IsAllowedKind(m_Header.colourType, m_Header.bitDepth))
        return Fail("the PNG header names a colour type and bit depth that do not go together");
    const int samples = PngSamplesPerPixel(m_Header.colourType);
    const int bits = samples * m_Header.bitDepth;
    // Filters work on bytes, so pixels smaller than a byte count as 1. The largest case, RGBA at
    // 16 bits, gives 64 / 8 = 8, the most UnfilterPngRow takes.
    m_BytesPerPixel = std::max(1, bits / 8);
    // Rounded up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2. The product is taken in
    // 64 bits because a large width times 64 bits does not fit in 32.
    m_RowBytes = static_cast<std::size_t>((std::uint64_t(m_Header.width) * bits + 7) / 8);
    for (;;)
    {
        if (!ReadChunkStart())
            return false;
        // Leaves the loop with the first IDAT's type read and its data untouched; FeedImageData
        // goes on from there.
        if (std::memcmp(m_ChunkType, "IDAT", 4) == 0)
            break;
        if (std::memcmp(m_ChunkType, "PLTE", 4) == 0 ? !ReadPalette() : !SkipChunkData())
            return false;
        if (!ReadChunkEnd())
            return false;
        if (std::memcmp(m_ChunkType, "IEND", 4) == 0)
            return Fail("the file has no image data");
        if (IsCritical(m_ChunkType) && std::memcmp(m_ChunkType, "PLTE", 4) != 0)
            return Fail(std::string("the file has an unknown critical chunk ") + ChunkTypeText(m_ChunkType));
    }
    if (m_Header.colourType == kPngColourTypePalette && m_PaletteSize == 0)
        return Fail("a palette image has no palette");
    m_InImageData = true;
    // Raw inflate: the zlib header is checked by hand below, and the chunk
    // CRCs already guard the data, so the Adler-32 sum is not computed.
    m_Inflater.reset(new inflate_state);
    isal_inflate_init(m_Inflater.get());
    m_Inflater->crc_flag = ISAL_DEFLATE;
    m_Input.resize(kInputBytes);
    m_RowsLeft = m_Header.height;
    // A whole number of rows, each with its filter byte, and at least one however wide the image.
    // RGB rows 1000 pixels wide take 3001 bytes, so 2097152 / 3001 gives room for 698.
    m_Filtered.resize(std::max<std::size_t>(1, kFilteredBytes / (m_RowBytes + 1)) * (m_RowBytes + 1));
    m_Row.resize(m_RowBytes);
    m_Above.assign(m_RowBytes, 0);
    return true;
}

// Refills the inflater's input from the image data chunks.
bool c_PngRowReader::FeedImageData()
{
    // A loop, not a test, since an IDAT chunk may be empty. The CRC of a used-up chunk is checked
    // before the next is started.
    while (m_ChunkLeft == 0)
    {
        if (!m_InImageData || !ReadChunkEnd() || !ReadChunkStart())
            return Fail(m_Error.empty() ? "the image data ends early" : m_Error);
        if (std::memcmp(m_ChunkType, "IDAT", 4) != 0)
        {
            m_InImageData = false;
            return Fail("the image data ends early");
        }
    }
    const std::size_t size = std::min<std::size_t>(m_ChunkLeft, m_Input.size());
    if (!ReadBytes(m_Input.data(), size))
        return false;
    m_Crc = crc32(m_Crc, m_Input.data(), static_cast<uInt>(size));
    m_ChunkLeft -= static_cast<std::uint32_t>(size);
    std::size_t skip = 0;
    // The two header bytes may fall in different chunks, so the count left is kept between calls.
    // They are taken out here because the raw inflater must not see them.
    while (m_ZlibHeaderLeft > 0 && skip < size)
    {
        m_ZlibHeader[2 - m_ZlibHeaderLeft] = m_Input[skip];
        --m_ZlibHeaderLeft;
        ++skip;
        if (m_ZlibHeaderLeft == 0)
        {
            const unsigned method = m_ZlibHeader[0], flags = m_ZlibHeader[1];
            // The low four bits name deflate, the two bytes as one number must divide by 31, and a
            // preset dictionary is refused. For example 0x78 0xda passes: 120 * 256 + 218 = 30938
            // = 31 * 998.
            if ((method & 0x0F) != 8 || (method * 256 + flags) % 31 != 0 || (flags & 0x20) != 0)
                return Fail("the image data is not a zlib stream");
        }
    }
    m_Inflater->next_in = m_Input.data() + skip;
    m_Inflater->avail_in = static_cast<std::uint32_t>(size - skip);
    return true;
}

// Inflates as many of the rows still to come as the buffer holds, never
// past the last one, so that what follows is left for Finish.
bool c_PngRowReader::InflateRows()
{
    m_FilteredRows = std::min<std::size_t>(m_RowsLeft, m_Filtered.size() / (m_RowBytes + 1));
    m_NextFiltered = 0;
    inflate_state& inflater = *m_Inflater;
    inflater.next_out = m_Filtered.data();
    // Room for exactly the rows counted above, so the loop ends with whole rows in the buffer and
    // NextRow never meets a partial one.
    inflater.avail_out = static_cast<std::uint32_t>(m_FilteredRows * (m_RowBytes + 1));
    while (inflater.avail_out > 0)
    {
        if (m_StreamEnded)
            return Fail("the image data ends early");
        if (inflater.avail_in == 0 && !FeedImageData())
            return false;
        if (isal_inflate(&inflater) != ISAL_DECOMP_OK)
            return Fail("the image data is damaged");
        m_StreamEnded = inflater.block_state == ISAL_BLOCK_FINISH;
    }
    return true;
}

bool c_PngRowReader::NextRow(std::vector<std::uint32_t>& colours)
{
    if (m_NextFiltered == m_FilteredRows && !InflateRows())
        return false;
    // A filtered row is its filter type byte followed by m_RowBytes of data.
    const unsigned char* filtered = m_Filtered.data() + m_NextFiltered++ * (m_RowBytes + 1);
    --m_RowsLeft;
    if (!UnfilterPngRow(filtered[0], filtered + 1, m_FirstRow ? nullptr : m_Above.data(), m_Row.data(), m_RowBytes,
                        m_BytesPerPixel))
        return Fail("a row has an unknown filter type");
    m_FirstRow = false;
    const bool converted = ToColours(colours);
    // The row just undone becomes the row above for the next call, and the older buffer is reused
    // for output. Swapping avoids a copy and keeps the two from overlapping, as UnfilterPngRow
    // requires.
    std::swap(m_Row, m_Above);
    return converted;
}

bool c_PngRowReader::ToColours(std::vector<std::uint32_t>& colours)
{
    const std::uint32_t width = m_Header.width;
    colours.resize(width);
    const unsigned char* row = m_Row.data();
    const unsigned depth = m_Header.bitDepth;
    // PNG stores 16-bit samples high byte first, so stepping by two and reading the first byte
    // keeps the top 8 bits.
    const std::size_t wide = depth == 16 ? 2 : 1;
    switch (m_Header.colourType)
    {
    case kPngColourTypeRgb:
    case kPngColourTypeRgba:
    {
        const std::size_t step = (m_Header.colourType == kPngColourTypeRgb ? 3 : 4) * wide;
        for (std::uint32_t x = 0; x < width; ++x, row += step)
            colours[x] = PackColour(row[0], row[wide], row[2 * wide]);
        return true;
    }
    case kPngColourTypeGreyAlpha:
        for (std::uint32_t x = 0; x < width; ++x, row += 2 * wide)
            colours[x] = Grey(row[0]);
        return true;
    case kPngColourTypeGrey:
        if (depth >= 8)
        {
            for (std::uint32_t x = 0; x < width; ++x, row += wide)
                colours[x] = Grey(row[0]);
            return true;
        }
        break;
    default:
        break;
    }
    // Packed samples of 1 to 8 bits: grey of less than 8 bits, or palette
    // indexes.
    const unsigned mask = (1u << depth) - 1;
    // The division is exact for depths 1, 2, 4 and 8, so the largest sample becomes 255. At depth
    // 2 the scale is 255 / 3 = 85, and a sample of 2 becomes 170.
    const unsigned scale = 255 / mask;
    const bool palette = m_Header.colourType == kPngColourTypePalette;
    for (std::uint32_t x = 0; x < width; ++x)
    {
        const std::uint64_t bit = std::uint64_t(x) * depth;
        // Samples are packed from the high bits down. At depth 2, pixel 5 starts at bit 10: byte
        // 1, shifted right by 8 - 2 - 2 = 4.
        const unsigned value = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
        if (!palette)
            colours[x] = Grey(value * scale);
        else if (value < m_PaletteSize)
            colours[x] = m_PaletteColours[value];
        else
            return Fail("a pixel's palette index lies beyond the palette");
    }
    return true;
}

// The windows open a file only when its stream ends with the last row and
// nothing but the stream's 4-byte sum follows it, in this image data chunk
// or any directly after it. Ends at the start of the chunk after them.
bool c_PngRowReader::EndImageData()
{
    inflate_state& inflater = *m_Inflater;
    unsigned char spare[64];
    // The inflater may hold output decoded ahead even when its input is
    // used up.
    while (!m_StreamEnded)
    {
        inflater.next_out = spare;
        inflater.avail_out = sizeof spare;
        if (isal_inflate(&inflater) != ISAL_DECOMP_OK)
            return Fail("the image data is damaged");
        // All rows are already out, so even one more byte means the stream is longer than the
        // image.
        if (inflater.avail_out != sizeof spare)
            return Fail("the image data is damaged (it holds more than the rows)");
        m_StreamEnded = inflater.block_state == ISAL_BLOCK_FINISH;
        if (!m_StreamEnded && inflater.avail_in == 0 && !FeedImageData())
            return false;
    }
    // The inflater may have read whole bytes past the stream's end into its
    // bit buffer.
    std::uint64_t afterStream = inflater.avail_in + inflater.read_in_length / 8 + std::uint64_t(m_ChunkLeft);
    if (!SkipChunkData() || !ReadChunkEnd())
        return false;
    for (;;)
    {
        if (!ReadChunkStart())
            return false;
        if (std::memcmp(m_ChunkType, "IDAT", 4) != 0)
            break;
        afterStream += m_ChunkLeft;
        if (!SkipChunkData() || !ReadChunkEnd())
            return false;
    }
    if (afterStream < kZlibSumBytes)
        return Fail("the image data ends early");
    if (afterStream > kZlibSumBytes)
        return Fail("the image data is damaged (bytes follow the end of its stream)");
    return true;
}

bool c_PngRowReader::Finish()
{
    // Start sets this flag at the first IDAT, and FeedImageData clears it on meeting another chunk
    // type too early.
    if (!m_InImageData)
        return Fail("the image data ends early");
    if (!EndImageData())
        return false;
    // The chunks up to the end chunk, their CRCs checked.
    for (;;)
    {
        // The first pass takes the chunk whose start EndImageData has already read, so the next
        // start is read at the bottom of the loop.
        if (!SkipChunkData() || !ReadChunkEnd())
            return false;
        if (std::memcmp(m_ChunkType, "IEND", 4) == 0)
            return true;
        // EndImageData consumed the IDAT chunks that follow one another, so one found here has
        // another chunk before it.
        if (std::memcmp(m_ChunkType, "IDAT", 4) == 0)
            return Fail("the image data is damaged (it is split by other chunks)");
        if (IsCritical(m_ChunkType))
            return Fail(std::string("the file has an unknown critical chunk ") + ChunkTypeText(m_ChunkType));
        if (!ReadChunkStart())
            return false;
    }
}
