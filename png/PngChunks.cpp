/*
 * Reads a PNG held in memory: first the head of fixed size, then the chunks after it.
 * JoinPngImageData checks each chunk's frame and CRC and gives it to TakeChunk, which slides image
 * data together or asks OtherChunkRefusal about the rest. A c_ChunkWalk carries the state from
 * chunk to chunk: whether image data is running or over, and where the joined bytes end. Joining
 * several IDAT chunks overwrites the buffer, so it cannot be walked a second time.
 */
#include "png/PngChunks.h"

#include <libdeflate.h>

#include <cstring>

namespace
{
constexpr std::uint32_t kLargestChunkLength = 0x7fffffff;
constexpr std::uint32_t kLargestSide = 0x7fffffff;
// Length, type, then the data and its CRC.
constexpr std::size_t kChunkFrameBytes = 8;
constexpr std::size_t kCrcBytes = 4;

std::uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    // Each byte is widened to 32 unsigned bits before the shift, as a byte of 0x80 or more shifted
    // by 24 does not fit a signed int.
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

std::uint16_t ReadBigEndian16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

bool HasCrcOf(const unsigned char* chunk, std::uint32_t length)
{
    // chunk points at the length field. The caller must have made sure that 12 + length bytes are
    // there: 8 of framing, the data and 4 of CRC.
    const unsigned char* typeAndData = chunk + 4;
    return libdeflate_crc32(0, typeAndData, 4 + std::size_t(length)) == ReadBigEndian32(typeAndData + 4 + length);
}

bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsChunkType(const unsigned char* type)
{
    return IsLetter(type[0]) && IsLetter(type[1]) && IsLetter(type[2]) && IsLetter(type[3]);
}

// A decoder may skip an ancillary chunk (lower-case first letter) it does
// not know, but never a critical one.
bool IsCritical(const unsigned char* type)
{
    // Bit 0x20 sets lower case apart in ASCII: 'I' (0x49) lacks it and is critical, 't' (0x74) has
    // it and is ancillary.
    return (type[0] & 0x20) == 0;
}

bool IsType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Where the walk over the chunks is, and what it has seen.
struct c_ChunkWalk
{
    bool inImageData = false;
    bool afterImageData = false;
    // One past the last joined byte, where the data of the next IDAT chunk goes.
    unsigned char* joinedEnd = nullptr;
};

// Joins an image data chunk to those before it, in place.
bool TakeImageData(unsigned char* data, std::uint32_t length, c_ChunkWalk& walk, c_PngImageData& image,
                   std::string& error)
{
    if (walk.afterImageData)
    {
        error = "it is damaged (its image data is split by other chunks)";
        return false;
    }
    // The first chunk's data stays where it is. A second chunk right behind it moves back 12
    // bytes: over the first one's CRC (4) and its own length and type (8). Source and target may
    // overlap, hence memmove.
    if (!walk.inImageData)
    {
        walk.inImageData = true;
        walk.joinedEnd = data;
        image.bytes = data;
    }
    // Moves back over the framing of the chunks before it.
    std::memmove(walk.joinedEnd, data, length);
    walk.joinedEnd += length;
    return true;
}

// The colour an RGB image shows as transparent, when it names one before
// the image data.
void TakeColourKey(const unsigned char* data, std::uint32_t length, const c_PngHeader& header,
                   const c_ChunkWalk& walk, c_PngImageData& image)
{
    // The key is three samples of two bytes each, even in an 8-bit image, so its length must be 6.
    // A tRNS chunk that does not fit is passed over, not refused.
    if (walk.afterImageData || header.colourType != kPngColourTypeRgb || length != 6)
        return;
    image.hasColourKey = true;
    for (int i = 0; i < 3; ++i)
        image.colourKey[i] = ReadBigEndian16(data + 2 * i);
}

// Why any chunk but image data may not stand where it stands; empty when
// it may.
std::string OtherChunkRefusal(const unsigned char* type, const unsigned char* data, std::uint32_t length,
                              const c_PngHeader& header, const c_ChunkWalk& walk, c_PngImageData& image)
{
    if (IsType(type, "IHDR"))
        return "it is damaged (it has a second header chunk)";
    // A suggested palette for a colour image; only its place matters.
    if (IsType(type, "PLTE"))
        return walk.afterImageData ? "it is damaged (a palette chunk follows the image data)" : "";
    if (IsType(type, "tRNS"))
    {
        TakeColourKey(data, length, header, walk, image);
        return "";
    }
    if (IsCritical(type))
        return "it holds a chunk this program cannot read (" + ChunkTypeText(type) + ")";
    return "";
}

// One chunk whose CRC has been checked. False with the reason in error
// when it may not stand where it stands.
bool TakeChunk(const unsigned char* type, unsigned char* data, std::uint32_t length, const c_PngHeader& header,
               c_ChunkWalk& walk, c_PngImageData& image, std::string& error)
{
    if (IsType(type, "IDAT"))
        return TakeImageData(data, length, walk, image, error);
    // The first other chunk after image data closes it for good, so a later IDAT chunk is refused.
    // This comes before the chunk is judged, so that a palette or colour key here already counts
    // as late.
    if (walk.inImageData)
    {
        walk.inImageData = false;
        walk.afterImageData = true;
    }
    std::string refusal = OtherChunkRefusal(type, data, length, header, walk, image);
    if (refusal.empty())
        return true;
    error = std::move(refusal);
    return false;
}
}

std::string ChunkTypeText(const unsigned char* type)
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        if (IsLetter(type[i]))
            text += static_cast<char>(type[i]);
        else
            text += std::string("\\x") + kHexDigits[type[i] >> 4] + kHexDigits[type[i] & 0xf];
    }
    return text;
}

bool ReadPngHead(const unsigned char* head, c_PngHeader& header)
{
    const unsigned char* chunk = head + kPngSignatureBytes;
    // The length must be found to be 13 before the CRC is worked out: that keeps the check within
    // the 33 bytes of the head (8 + 4 + 4 + 13 + 4).
    if (std::memcmp(head, kPngSignature, kPngSignatureBytes) != 0 || ReadBigEndian32(chunk) != 13
        || !IsType(chunk + 4, "IHDR") || !HasCrcOf(chunk, 13))
        return false;
    const unsigned char* fields = chunk + kChunkFrameBytes;
    header.width = ReadBigEndian32(fields);
    header.height = ReadBigEndian32(fields + 4);
    header.bitDepth = fields[8];
    header.colourType = fields[9];
    header.compression = fields[10];
    header.filter = fields[11];
    header.interlace = fields[12];
    // Only the two sides are judged here; the other fields are handed over as they stand in the
    // file.
    return header.width != 0 && header.height != 0 && header.width <= kLargestSide && header.height <= kLargestSide;
}

bool ReadPngHead(std::FILE* file, c_PngHead& head)
{
    return std::fread(head.bytes, 1, kPngHeadBytes, file) == kPngHeadBytes && ReadPngHead(head.bytes, head.header);
}

int PngSamplesPerPixel(unsigned char colourType)
{
    switch (colourType)
    {
    case kPngColourTypeGreyAlpha:
        return 2;
    case kPngColourTypeRgb:
        return 3;
    case kPngColourTypeRgba:
        return 4;
    default:
        // Grey and palette images end up here, and so does a colour type that is not known.
        return 1;
    }
}

std::uint64_t PngPixelBytes(std::uint32_t width, std::uint32_t height, unsigned char colourType,
                            unsigned char bitDepth)
{
    return std::uint64_t(width) * height * PngSamplesPerPixel(colourType) * bitDepth / 8;
}

bool JoinPngImageData(unsigned char* file, std::size_t fileBytes, const c_PngHeader& header, c_PngImageData& image,
                      std::string& error)
{
    image = c_PngImageData();
    c_ChunkWalk walk;
    std::size_t at = kPngHeadBytes;
    while (true)
    {
        // Even an empty chunk takes 12 bytes. Once at is known to lie within the file, the space
        // left is found by subtraction, which cannot wrap.
        if (fileBytes < at || fileBytes - at < kChunkFrameBytes + kCrcBytes)
        {
            error = "the file is cut short";
            return false;
        }
        unsigned char* chunk = file + at;
        const std::uint32_t length = ReadBigEndian32(chunk);
        const unsigned char* type = chunk + 4;
        if (length > kLargestChunkLength || !IsChunkType(type))
        {
            error = "it is damaged (no chunk begins where one should)";
            return false;
        }
        // At least 12 bytes are left at this point, so this subtraction cannot go below zero.
        if (fileBytes - at - kChunkFrameBytes - kCrcBytes < length)
        {
            error = "the file is cut short";
            return false;
        }
        if (!HasCrcOf(chunk, length))
        {
            error = "it is damaged (the CRC of its " + ChunkTypeText(type) + " chunk does not match)";
            return false;
        }
        // The walk succeeds only by way of IEND: a file without it runs to its end and is called
        // cut short. Bytes after IEND are not looked at.
        if (IsType(type, "IEND"))
            break;
        // Joining writes no further than the end of this chunk's own data, so the frame of the
        // next chunk is still whole when the walk gets there.
        if (!TakeChunk(type, chunk + kChunkFrameBytes, length, header, walk, image, error))
            return false;
        // A chunk with 100 bytes of data moves the walk on by 112.
        at += kChunkFrameBytes + length + kCrcBytes;
    }
    // An IDAT chunk of length 0 still sets bytes, so a size of 0 can pass this check.
    if (image.bytes == nullptr)
    {
        error = "it holds no image data";
        return false;
    }
    image.size = static_cast<std::size_t>(walk.joinedEnd - image.bytes);
    return true;
}
