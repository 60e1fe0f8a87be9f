#include "png/PngEncoder.h"

#include "base/HelperThread.h"
#include "base/HugePages.h"
#include "png/PngChunkWriting.h"
#include "png/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

// libpng deflates on one core only, and deflate at level 9 is nearly all the
// cost of saving a map. So the image data is deflated here in two halves at
// once, the second primed with the 32 KiB that precede it, and the halves
// joined with a sync flush into one zlib stream, as pigz does.

namespace
{
constexpr std::size_t kWindowBytes = 32768;
constexpr std::size_t kIdatBytes = std::size_t(1) << 20;
constexpr std::size_t kOutputBlockBytes = std::size_t(1) << 18;
// Below this a second thread costs more than it saves.
constexpr std::size_t kSplitThresholdBytes = std::size_t(1) << 18;
constexpr unsigned char kNoFilter = 0;

// The image data as PNG rows: a filter byte, then the pixels. No filter is
// used: maps are large regions of one colour, which deflate matches three
// bytes back at full length, and measured on such maps "none" deflates
// nearly twice as fast as "up" and a little smaller.
class c_StreamRows
{
public:
    explicit c_StreamRows(c_PngRowSource& source)
        : m_Source(source), m_Width(source.Width()), m_Height(source.Height()), m_Channels(source.Channels())
    {
    }

    std::size_t Width() const { return m_Width; }
    std::size_t Height() const { return m_Height; }
    bool HasAlpha() const { return m_Channels == 4; }
    std::size_t PixelBytes() const { return m_Width * m_Channels; }
    std::size_t StreamRowBytes() const { return PixelBytes() + 1; }

    // Row y's pixels as the stream holds them; scratch is PixelBytes long.
    const unsigned char* Pixels(std::size_t y, unsigned char* scratch) const { return m_Source.Row(y, scratch); }
    void Done(std::size_t first, std::size_t end) const { m_Source.Done(first, end); }

private:
    c_PngRowSource& m_Source;
    std::size_t m_Width;
    std::size_t m_Height;
    std::size_t m_Channels;
};

// Where deflated bytes go; false stops the deflate.
class c_DeflateSink
{
public:
    virtual ~c_DeflateSink() = default;
    virtual bool Take(const unsigned char* data, std::size_t size) = 0;
};

class c_RawDeflater
{
public:
    c_RawDeflater()
    {
        m_Ready = deflateInit2(&m_Stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~c_RawDeflater()
    {
        if (m_Ready)
            deflateEnd(&m_Stream);
    }
    c_RawDeflater(const c_RawDeflater&) = delete;
    c_RawDeflater& operator=(const c_RawDeflater&) = delete;

    bool IsReady() const { return m_Ready; }

    bool Prime(const unsigned char* dictionary, std::size_t size)
    {
        return deflateSetDictionary(&m_Stream, dictionary, static_cast<uInt>(size)) == Z_OK;
    }

    // flush is Z_NO_FLUSH, Z_SYNC_FLUSH or Z_FINISH.
    bool Deflate(const unsigned char* data, std::size_t size, int flush, c_DeflateSink& sink)
    {
        m_Stream.next_in = const_cast<Bytef*>(data);
        m_Stream.avail_in = static_cast<uInt>(size);
        for (;;)
        {
            m_Stream.next_out = m_Output.data();
            m_Stream.avail_out = static_cast<uInt>(m_Output.size());
            const int result = deflate(&m_Stream, flush);
            if (result == Z_STREAM_ERROR)
                return false;
            const std::size_t produced = m_Output.size() - m_Stream.avail_out;
            if (produced > 0 && !sink.Take(m_Output.data(), produced))
                return false;
            // Done once zlib has room to spare: all input taken and flushed.
            if (m_Stream.avail_out != 0 && m_Stream.avail_in == 0)
                return flush != Z_FINISH || result == Z_STREAM_END;
        }
    }

private:
    z_stream m_Stream{};
    bool m_Ready = false;
    std::vector<unsigned char> m_Output = std::vector<unsigned char>(kOutputBlockBytes);
};

// Cuts the stream into IDAT chunks straight into the file.
class c_IdatWriter : public c_DeflateSink
{
public:
    explicit c_IdatWriter(c_SafeFileWriter& writer) : m_Writer(writer) { m_Buffer.reserve(kIdatBytes); }

    bool Take(const unsigned char* data, std::size_t size) override
    {
        while (size > 0)
        {
            const std::size_t part = std::min(size, kIdatBytes - m_Buffer.size());
            m_Buffer.insert(m_Buffer.end(), data, data + part);
            data += part;
            size -= part;
            if (m_Buffer.size() == kIdatBytes && !Flush())
                return false;
        }
        return true;
    }

    bool Flush()
    {
        if (m_Buffer.empty())
            return true;
        const bool written = WriteChunk("IDAT", m_Buffer.data(), m_Buffer.size());
        m_Buffer.clear();
        return written;
    }

    bool WriteChunk(const char* type, const unsigned char* data, std::size_t size)
    {
        return WritePngChunk(m_Writer, type, data, size);
    }

private:
    c_SafeFileWriter& m_Writer;
    std::vector<unsigned char> m_Buffer;
};

// Holds the second half's output until the first half is written. It gives
// up past a limit, so that an image that hardly compresses cannot double the
// memory a save needs; the first half's deflater then carries on alone.
// Its room is taken whole, so that it never moves, and only the part
// written to is ever touched.
class c_BoundedBuffer : public c_DeflateSink
{
public:
    explicit c_BoundedBuffer(std::size_t limit) : m_Limit(limit) {}

    bool Take(const unsigned char* data, std::size_t size) override
    {
        if (m_Size + size > m_Limit)
            return false;
        if (!m_Bytes)
            m_Bytes.reset(AllocateLargeBuffer(m_Limit));
        if (!m_Bytes)
            return false;
        std::memcpy(m_Bytes.get() + m_Size, data, size);
        m_Size += size;
        return true;
    }

    const unsigned char* Bytes() const { return m_Bytes.get(); }
    std::size_t Size() const { return m_Size; }

private:
    std::size_t m_Limit;
    std::size_t m_Size = 0;
    c_LargeBuffer m_Bytes;
};

// Deflates rows [first, end) and keeps the Adler-32 of what it took. Rows
// before keptFrom, which nothing else reads, are let go as they are taken.
struct c_RowRange
{
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t keptFrom = SIZE_MAX;
    uLong adler = adler32(0, nullptr, 0);
    std::atomic<std::size_t> rowsDone{0};
};

bool DeflateRows(const c_StreamRows& rows, c_RowRange& range, c_RawDeflater& deflater, c_DeflateSink& sink,
                 const std::function<void()>& afterRow)
{
    std::vector<unsigned char> scratch(rows.PixelBytes());
    const unsigned char filter = kNoFilter;
    for (std::size_t y = range.first; y < range.end; ++y)
    {
        const unsigned char* pixels = rows.Pixels(y, scratch.data());
        range.adler = adler32(range.adler, &filter, 1);
        range.adler = adler32(range.adler, pixels, static_cast<uInt>(rows.PixelBytes()));
        if (!deflater.Deflate(&filter, 1, Z_NO_FLUSH, sink)
            || !deflater.Deflate(pixels, rows.PixelBytes(), Z_NO_FLUSH, sink))
            return false;
        if (y < range.keptFrom)
            rows.Done(y, y + 1);
        range.rowsDone.fetch_add(1, std::memory_order_relaxed);
        if (afterRow)
            afterRow();
    }
    return true;
}

// The first row of the 32 KiB of stream just before row y.
std::size_t WindowFirstRow(const c_StreamRows& rows, std::size_t y)
{
    const std::size_t rowsNeeded = (kWindowBytes + rows.StreamRowBytes() - 1) / rows.StreamRowBytes();
    return y > rowsNeeded ? y - rowsNeeded : 0;
}

// The 32 KiB of stream just before row y.
std::vector<unsigned char> WindowBefore(const c_StreamRows& rows, std::size_t y)
{
    const std::size_t rowBytes = rows.StreamRowBytes();
    const std::size_t first = WindowFirstRow(rows, y);
    std::vector<unsigned char> stream((y - first) * rowBytes);
    std::vector<unsigned char> scratch(rows.PixelBytes());
    for (std::size_t row = first; row < y; ++row)
    {
        unsigned char* out = stream.data() + (row - first) * rowBytes;
        out[0] = kNoFilter;
        std::memcpy(out + 1, rows.Pixels(row, scratch.data()), rows.PixelBytes());
    }
    if (stream.size() > kWindowBytes)
        stream.erase(stream.begin(), stream.end() - kWindowBytes);
    return stream;
}

class c_SecondHalf
{
public:
    c_SecondHalf(const c_StreamRows& rows, std::size_t first, std::size_t limit) : m_Rows(rows), m_Output(limit)
    {
        m_Range.first = first;
        m_Range.end = rows.Height();
        // Should the half fail, the first half's deflater takes its rows again.
        m_Range.keptFrom = first;
    }

    void Run() noexcept
    {
        try
        {
            c_RawDeflater deflater;
            const std::vector<unsigned char> window = WindowBefore(m_Rows, m_Range.first);
            m_Succeeded = deflater.IsReady() && deflater.Prime(window.data(), window.size())
                && DeflateRows(m_Rows, m_Range, deflater, m_Output, {})
                && deflater.Deflate(nullptr, 0, Z_FINISH, m_Output);
        }
        catch (const std::bad_alloc&)
        {
            m_Succeeded = false;
        }
    }

    bool Succeeded() const { return m_Succeeded; }
    const c_RowRange& Range() const { return m_Range; }
    std::size_t RowsDone() const { return m_Range.rowsDone.load(std::memory_order_relaxed); }
    std::size_t StreamBytes() const { return (m_Range.end - m_Range.first) * m_Rows.StreamRowBytes(); }
    const c_BoundedBuffer& Output() const { return m_Output; }

private:
    const c_StreamRows& m_Rows;
    c_RowRange m_Range;
    c_BoundedBuffer m_Output;
    bool m_Succeeded = false;
};

bool WriteHeader(c_SafeFileWriter& writer, const c_StreamRows& rows)
{
    return WritePngHead(writer, static_cast<std::uint32_t>(rows.Width()), static_cast<std::uint32_t>(rows.Height()),
                        rows.HasAlpha() ? kPngColourTypeRgba : kPngColourTypeRgb);
}

bool DeflateImageData(const c_StreamRows& rows, c_IdatWriter& chunks, const ProgressCallback& callback)
{
    const std::size_t height = rows.Height();
    const std::size_t streamBytes = height * rows.StreamRowBytes();
    const bool split = height >= 2 && streamBytes >= kSplitThresholdBytes;
    c_SecondHalf second(rows, split ? height / 2 : height, streamBytes / 32 + (std::size_t(1) << 16));
    c_HelperThread helper;
    const bool parallel = split && helper.Start([&second] { second.Run(); });

    c_RawDeflater deflater;
    c_RowRange range;
    range.end = parallel ? height / 2 : height;
    // The second half reads the rows before it for its window when it starts.
    range.keptFrom = parallel ? WindowFirstRow(rows, height / 2) : height;
    // Never goes backwards, even if the second half has to be redone.
    c_PercentProgress progress(callback, height);
    const auto report = [&] { progress.Report(range.rowsDone + second.RowsDone()); };
    const unsigned char zlibHeader[] = {0x78, 0xda};
    bool ok = deflater.IsReady() && chunks.Take(zlibHeader, sizeof zlibHeader)
        && DeflateRows(rows, range, deflater, chunks, report);
    helper.Join();
    if (!ok)
        return false;

    uLong adler = range.adler;
    if (parallel && second.Succeeded())
    {
        ok = deflater.Deflate(nullptr, 0, Z_SYNC_FLUSH, chunks)
            && chunks.Take(second.Output().Bytes(), second.Output().Size());
        adler = adler32_combine(adler, second.Range().adler, static_cast<z_off_t>(second.StreamBytes()));
    }
    else
    {
        c_RowRange rest;
        rest.first = range.end;
        rest.end = height;
        const auto reportRest = [&] { progress.Report(range.end + rest.rowsDone); };
        ok = DeflateRows(rows, rest, deflater, chunks, reportRest)
            && deflater.Deflate(nullptr, 0, Z_FINISH, chunks);
        adler = adler32_combine(adler, rest.adler, static_cast<z_off_t>((height - rest.first) * rows.StreamRowBytes()));
    }
    unsigned char trailer[4];
    PutBigEndian32(trailer, static_cast<std::uint32_t>(adler));
    ok = ok && chunks.Take(trailer, sizeof trailer) && chunks.Flush();
    progress.Report(height);
    return ok;
}
}

bool WritePngStream(c_PngRowSource& source, c_SafeFileWriter& writer, std::string& error,
                    const ProgressCallback& progress)
{
    const c_StreamRows rows(source);
    bool written = false;
    try
    {
        c_IdatWriter chunks(writer);
        written = WriteHeader(writer, rows) && DeflateImageData(rows, chunks, progress)
            && chunks.WriteChunk("IEND", nullptr, 0);
        if (!written)
            error = !writer.Error().empty() ? writer.Error() : std::string("compression failed");
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
    }
    rows.Done(0, rows.Height());
    return written;
}
