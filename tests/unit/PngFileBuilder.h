#pragma once

#include <png.h>
#include <wx/image.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// PNG files put together byte by byte, so that a test chooses each row's
// filter, how the image data is split into chunks and what is damaged; and
// libpng's own decode of them, to compare with.

inline void AppendBigEndian32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

inline std::string PngChunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    AppendBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string typeAndData = type + data;
    chunk += typeAndData;
    AppendBigEndian32(chunk, crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size()));
    return chunk;
}

inline std::string PngHeaderChunk(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                                  int interlace = 0)
{
    std::string fields;
    AppendBigEndian32(fields, width);
    AppendBigEndian32(fields, height);
    fields += static_cast<char>(bitDepth);
    fields += static_cast<char>(colourType);
    fields += std::string(2, '\0');
    fields += static_cast<char>(interlace);
    return PngChunk("IHDR", fields);
}

inline const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// Bytes of a small alphabet, rich in equal neighbours and in sums that wrap
// around: every branch of the Paeth predictor is taken, and every carry.
inline std::vector<unsigned char> TrickyBytes(std::size_t count, unsigned seed)
{
    static const unsigned char kAlphabet[] = {0, 1, 2, 3, 127, 128, 129, 200, 254, 255};
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(count);
    for (unsigned char& byte : bytes)
        byte = kAlphabet[random() % sizeof kAlphabet];
    return bytes;
}

// PNG's filters, written from their definitions: each byte is predicted from
// the byte a pixel to its left (a), the byte above (b) and above-left (c).
inline unsigned char FilterByte(int filter, int x, int a, int b, int c)
{
    int predicted = 0;
    switch (filter)
    {
    case 1:
        predicted = a;
        break;
    case 2:
        predicted = b;
        break;
    case 3:
        predicted = (a + b) / 2;
        break;
    case 4:
    {
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        break;
    }
    default:
        break;
    }
    return static_cast<unsigned char>(x - predicted);
}

// The rows as a PNG stores them before deflating: each row's filter type
// (taken in turn from filters), then the row filtered.
inline std::string FilteredRows(const std::vector<unsigned char>& pixels, std::size_t rowBytes, int bytesPerPixel,
                                const std::vector<int>& filters)
{
    std::string stored;
    const std::size_t height = pixels.size() / rowBytes;
    for (std::size_t y = 0; y < height; ++y)
    {
        const int filter = filters[y % filters.size()];
        stored += static_cast<char>(filter);
        const unsigned char* row = pixels.data() + y * rowBytes;
        const unsigned char* above = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i)
        {
            const bool hasLeft = i >= std::size_t(bytesPerPixel);
            const int a = hasLeft ? row[i - bytesPerPixel] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && hasLeft ? above[i - bytesPerPixel] : 0;
            stored += static_cast<char>(FilterByte(filter, row[i], a, b, c));
        }
    }
    return stored;
}

inline std::string Deflated(const std::string& bytes, int level = 9)
{
    std::vector<Bytef> packed(compressBound(bytes.size()));
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level);
    return std::string(reinterpret_cast<const char*>(packed.data()), packedSize);
}

// The stream as IDAT chunks of the given sizes (zero allowed), the rest in
// one more chunk.
inline std::string ImageDataChunks(const std::string& stream, const std::vector<std::size_t>& sizes = {})
{
    std::string chunks;
    std::size_t at = 0;
    for (const std::size_t size : sizes)
    {
        chunks += PngChunk("IDAT", stream.substr(at, size));
        at += std::min(size, stream.size() - at);
    }
    return chunks + PngChunk("IDAT", stream.substr(at));
}

// libpng's decode of a whole file in memory into wxImage's layout, with
// alpha when the file has an alpha channel or a colour key; an invalid
// image when libpng refuses it.
inline wxImage DecodedByLibpng(const std::string& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return wxImage();
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return wxImage();
    wxImage decoded(static_cast<int>(image.width), static_cast<int>(image.height), false);
    if (alpha)
        decoded.SetAlpha();
    const std::size_t count = std::size_t(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* pixel = pixels.data() + i * (alpha ? 4 : 3);
        std::memcpy(decoded.GetData() + i * 3, pixel, 3);
        if (alpha)
            decoded.GetAlpha()[i] = pixel[3];
    }
    return decoded;
}
