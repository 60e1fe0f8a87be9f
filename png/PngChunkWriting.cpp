/*
 * Frames bytes as PNG chunks for a file writer: a big-endian length, four type bytes, the data,
 * then a CRC. The head is the signature followed by an IHDR chunk framed the same way.
 */
#include "png/PngChunkWriting.h"

#include "png/PngChunks.h"

#include <zlib.h>

#include <cstring>

// The result does not depend on the machine's byte order: 0x01020304 is stored as 01 02 03 04.
void PutBigEndian32(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

bool WritePngChunk(c_SafeFileWriter& writer, const char* type, const unsigned char* data, std::size_t size)
{
    unsigned char head[8];
    PutBigEndian32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    // The CRC covers the type and the data but not the length, so it starts four bytes in.
    uLong crc = crc32(0, head + 4, 4);
    // zlib's crc32 of a null buffer is its starting value, not the sum.
    if (size > 0)
        crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    PutBigEndian32(tail, static_cast<std::uint32_t>(crc));
    return writer.Write(head, sizeof head) && writer.Write(data, size) && writer.Write(tail, sizeof tail);
}

bool WritePngHead(c_SafeFileWriter& writer, std::uint32_t width, std::uint32_t height, unsigned char colourType)
{
    unsigned char header[13] = {};
    PutBigEndian32(header, width);
    PutBigEndian32(header + 4, height);
    header[8] = 8; // bits per sample; deflate, standard filters, no interlace follow as zeros
    header[9] = colourType;
    return writer.Write(kPngSignature, kPngSignatureBytes) && WritePngChunk(writer, "IHDR", header, sizeof header);
}
