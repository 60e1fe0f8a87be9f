/*
 * Streams an 8-bit PNG to disk without holding the image. The constructor writes the head and puts
 * the zlib header into the output buffer, WriteRow feeds a filter byte and the row through the
 * deflater, and Finish flushes it and adds the sum and the end chunk. Compressed bytes gather in
 * one fixed buffer, which goes out as an IDAT chunk when it fills. The calls must come in order:
 * WriteRow for each row, Finish, then Commit. A failure is remembered, so later rows and Finish
 * return false.
 */
#include "png/GreyPngWriter.h"

#include "png/PngChunkWriting.h"
#include "png/PngChunks.h"

#include <libdeflate.h>

#include <cstring>

namespace
{
constexpr std::size_t kIdatBytes = 256 * 1024;
}

c_GreyPngWriter::c_GreyPngWriter(const std::string& path, std::uint32_t width, std::uint32_t height,
                                 unsigned char colourType)
    : m_Writer(path), m_RowBytes(std::size_t(width) * PngSamplesPerPixel(colourType)), m_Output(kIdatBytes)
{
    if (!m_Writer.IsOpen())
    {
        m_Failed = true;
        return;
    }
    if (!WritePngHead(m_Writer, width, height, colourType))
    {
        m_Failed = true;
        return;
    }
    // Negative window bits ask zlib for raw deflate, here with a 32 KiB window that matches the
    // header bytes below.
    if (deflateInit2(&m_Zlib, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
    {
        m_Failed = true;
        m_Error = "the deflater cannot be set up";
        return;
    }
    m_ZlibReady = true;
    // The zlib header: deflate with a 32 KiB window, fastest level.
    m_Output[0] = 0x78;
    // Read as one big-endian number, the two header bytes must divide by 31: 0x7801 is 30721, or
    // 31 x 991.
    m_Output[1] = 0x01;
    m_Zlib.next_out = m_Output.data() + 2;
    m_Zlib.avail_out = static_cast<uInt>(m_Output.size() - 2);
}

c_GreyPngWriter::~c_GreyPngWriter()
{
    if (m_ZlibReady)
        deflateEnd(&m_Zlib);
}

std::string c_GreyPngWriter::Error() const
{
    return m_Error.empty() ? m_Writer.Error() : m_Error;
}

bool c_GreyPngWriter::WriteChunk(const char* type, const unsigned char* data, std::size_t size)
{
    if (!WritePngChunk(m_Writer, type, data, size))
        m_Failed = true;
    return !m_Failed;
}

// Runs the deflater on its input, writing an image data chunk whenever the
// output fills; Z_FINISH writes the rest.
bool c_GreyPngWriter::Deflate(int flush)
{
    for (;;)
    {
        const int result = deflate(&m_Zlib, flush);
        if (result == Z_STREAM_ERROR)
        {
            m_Failed = true;
            m_Error = "the deflater failed";
            return false;
        }
        const bool full = m_Zlib.avail_out == 0;
        // Without Z_FINISH, a full buffer means the deflater may still hold output, so the loop
        // goes round again even when the input is used up.
        const bool done = flush == Z_FINISH ? result == Z_STREAM_END : m_Zlib.avail_in == 0 && !full;
        if (full || (done && flush == Z_FINISH))
        {
            if (!WriteChunk("IDAT", m_Output.data(), m_Output.size() - m_Zlib.avail_out))
                return false;
            m_Zlib.next_out = m_Output.data();
            m_Zlib.avail_out = static_cast<uInt>(m_Output.size());
        }
        if (done)
            return true;
    }
}

bool c_GreyPngWriter::WriteRow(const unsigned char* row)
{
    if (m_Failed)
        return false;
    static const unsigned char kNoFilter = 0;
    // The sum covers the uncompressed stream, so the filter byte counts as well as the row.
    m_Adler = libdeflate_adler32(libdeflate_adler32(m_Adler, &kNoFilter, 1), row, m_RowBytes);
    m_Zlib.next_in = const_cast<unsigned char*>(&kNoFilter);
    m_Zlib.avail_in = 1;
    if (!Deflate(Z_NO_FLUSH))
        return false;
    m_Zlib.next_in = const_cast<unsigned char*>(row);
    m_Zlib.avail_in = static_cast<uInt>(m_RowBytes);
    return Deflate(Z_NO_FLUSH);
}

bool c_GreyPngWriter::Finish()
{
    unsigned char adler[4];
    PutBigEndian32(adler, m_Adler);
    // The sum can stand in an IDAT chunk of its own, since readers join the data of these chunks
    // into one stream before inflating it.
    if (m_Failed || !Deflate(Z_FINISH) || !WriteChunk("IDAT", adler, sizeof adler))
        return false;
    if (!WriteChunk("IEND", nullptr, 0))
        return false;
    m_Finished = m_Writer.Finish();
    m_Failed = !m_Finished;
    return m_Finished;
}

bool c_GreyPngWriter::Commit()
{
    return m_Finished && m_Writer.Commit();
}
