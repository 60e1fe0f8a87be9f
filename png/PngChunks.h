#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What a PNG's header chunk (IHDR) says.
struct c_PngHeader
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned char bitDepth = 0;
    unsigned char colourType = 0;
    unsigned char compression = 0;
    unsigned char filter = 0;
    unsigned char interlace = 0;
};

// The header's colour types; the alpha bit is set in those with an alpha
// channel.
constexpr unsigned char kPngColourTypeGrey = 0;
constexpr unsigned char kPngColourTypeRgb = 2;
constexpr unsigned char kPngColourTypePalette = 3;
constexpr unsigned char kPngColourTypeGreyAlpha = 4;
constexpr unsigned char kPngColourTypeRgba = 6;
constexpr unsigned char kPngColourTypeAlphaBit = 4;

// Samples in each pixel of a colour type: a palette index counts as one.
int PngSamplesPerPixel(unsigned char colourType);

// The bytes of an image's pixels as the file stores them, before row
// filters and deflate.
std::uint64_t PngPixelBytes(std::uint32_t width, std::uint32_t height, unsigned char colourType,
                            unsigned char bitDepth);

inline std::uint64_t PngPixelBytes(const c_PngHeader& header)
{
    return PngPixelBytes(header.width, header.height, header.colourType, header.bitDepth);
}

constexpr std::size_t kPngSignatureBytes = 8;
constexpr unsigned char kPngSignature[kPngSignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, then the header chunk: length, type, 13 bytes, CRC.
constexpr std::size_t kPngHeadBytes = kPngSignatureBytes + 8 + 13 + 4;

// A chunk type for messages: letters as they are, any other byte as \xNN,
// so that a damaged type never reaches a terminal as control codes.
std::string ChunkTypeText(const unsigned char* type);

// Reads the first kPngHeadBytes bytes of a file. False when they are not
// the signature and a sound header chunk with a size other than zero.
bool ReadPngHead(const unsigned char* head, c_PngHeader& header);

// A file's head and what it says.
struct c_PngHead
{
    unsigned char bytes[kPngHeadBytes] = {};
    c_PngHeader header;
};

// Reads the head from the file's current position. False as above, or when
// the file is cut short of it.
bool ReadPngHead(std::FILE* file, c_PngHead& head);

// The compressed image data of a PNG, and the colour key of an RGB image.
struct c_PngImageData
{
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    bool hasColourKey = false;
    std::uint16_t colourKey[3] = {};
};

// Walks the chunks of a whole PNG file that follow its head up to IEND,
// checking every chunk's CRC and the order of the critical ones, and joins
// the data of the IDAT chunks where they lie: the chunk framing between
// them is overwritten. False with the reason in error when the file is
// damaged or cut short.
bool JoinPngImageData(unsigned char* file, std::size_t fileBytes, const c_PngHeader& header, c_PngImageData& data,
                      std::string& error);
