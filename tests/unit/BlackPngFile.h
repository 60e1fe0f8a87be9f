/*
 * Streams a PNG to disk in the order the format demands: signature, IHDR, deflated IDAT chunks,
 * IEND. The public Write calls drive one private writer through those steps. A failure does not
 * stop the sequence; it stays in m_Ok or in the file stream's state until the final return reads
 * both.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes a valid all-black PNG of any size, one bit a pixel, deflating its
// rows as they are made, so that even a 26000 x 26000 picture costs a few
// megabytes of file and no picture in memory. Given fewer rows than the
// height, the header claims more than the file holds.
class c_BlackPngWriter
{
public:
    static bool Write(const std::string& path, std::uint32_t width, std::uint32_t height)
    {
        return Write(path, width, height, height);
    }

    static bool Write(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint32_t rows)
    {
        c_BlackPngWriter writer(path);
        writer.WriteHeader(width, height);
        writer.WriteRows(width, rows);
        writer.WriteChunk("IEND", std::string());
        // Flushing first lets a write error still hidden in the stream's buffer count in the
        // result.
        return writer.m_Ok && writer.m_File.flush().good();
    }

private:
    explicit c_BlackPngWriter(const std::string& path)
        : m_File(path, std::ios::binary | std::ios::trunc)
    {
        m_File << std::string("\x89PNG\r\n\x1a\n", 8);
    }

    static void PutBigEndian32(std::string& bytes, std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    }

    void WriteChunk(const char* type, const std::string& data)
    {
        std::string chunk;
        PutBigEndian32(chunk, static_cast<std::uint32_t>(data.size()));
        // The checksum covers type and data but not the length, so these two are joined before the
        // length goes in front.
        const std::string typeAndData = std::string(type, 4) + data;
        chunk += typeAndData;
        PutBigEndian32(chunk, static_cast<std::uint32_t>(
                                  crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                        static_cast<uInt>(typeAndData.size()))));
        m_File << chunk;
    }

    void WriteHeader(std::uint32_t width, std::uint32_t height)
    {
        std::string header;
        PutBigEndian32(header, width);
        PutBigEndian32(header, height);
        // The explicit length keeps the zero bytes, which would otherwise end the string.
        header += std::string("\x01\x00\x00\x00\x00", 5); // 1-bit grey, not interlaced
        WriteChunk("IHDR", header);
    }

    void WriteRows(std::uint32_t width, std::uint32_t height)
    {
        z_stream stream{};
        m_Ok = deflateInit(&stream, 1) == Z_OK;
        // Pixels are packed eight to a byte, rounded up: a width of 26000 gives 3250 bytes plus
        // the filter byte, a width of 9 gives 2 plus 1.
        const std::vector<Bytef> row(1 + (std::size_t(width) + 7) / 8, 0); // filter byte, then pixels
        std::vector<Bytef> out(1 << 20);
        // The extra turn at y == height feeds no input and only finishes the stream, so zero rows
        // still yield a complete one.
        for (std::uint32_t y = 0; m_Ok && y <= height; ++y)
        {
            const bool last = y == height;
            stream.next_in = const_cast<Bytef*>(row.data());
            stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
            do
            {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                const int result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                // Z_BUF_ERROR is let through: it only means a repeat call had nothing left to do,
                // as when the output had been filled exactly.
                m_Ok = m_Ok && result != Z_STREAM_ERROR;
                const std::size_t produced = out.size() - stream.avail_out;
                // deflate often holds input back and produces nothing for a row, which would
                // otherwise add an empty chunk.
                if (produced != 0)
                    WriteChunk("IDAT", std::string(reinterpret_cast<char*>(out.data()), produced));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
    }

    std::ofstream m_File;
    bool m_Ok = true;
};
