#pragma once

#include <cstddef>
#include <cstdint>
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

constexpr std::size_t kPngSignatureBytes = 8;
// The signature, then the header chunk: length, type, 13 bytes, CRC.
constexpr std::size_t kPngHeadBytes = kPngSignatureBytes + 8 + 13 + 4;

// Reads the first kPngHeadBytes bytes of a file. False when they are not
// the signature and a sound header chunk with a size other than zero.
bool ReadPngHead(const unsigned char* head, c_PngHeader& header);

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
