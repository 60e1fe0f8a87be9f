/*
 * Turns the head and steps of a journal into framed bytes and back. To write, EncodeHead or
 * EncodeStep builds a payload and FrameRecord wraps it. To read, SplitRecords checks the frames
 * and cuts out the payloads, which DecodeHead or DecodeStep then takes apart through a reader that
 * checks bounds. An encoder and its decoder have to agree field by field, so they must change
 * together.
 */
#include "document/JournalRecords.h"

#include <libdeflate.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace
{
constexpr char kRecordMark[4] = {'Z', 'P', 'J', 'R'};
// Mark, kind and length take 4 bytes each, and the tail is the checksum.
constexpr std::size_t kFrameHead = 12;
constexpr std::size_t kFrameTail = 4;
// DecodeHead accepts this number alone, so raising it makes existing journals unreadable.
constexpr std::uint32_t kHeadVersion = 1;
// Gap, length and colour of a run at their longest.
constexpr std::uint64_t kMaxRunBytes = 14;

// The lowest byte goes first on any machine: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint32_t GetU32(const char* bytes)
{
    std::uint32_t value = 0;
    // Without the unsigned cast, a byte of 0x80 or more could be sign-extended over the higher
    // bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Each byte holds seven bits, lowest first, and its top bit says that more follow: 300 becomes AC
// 02. Zero takes one byte, a full 64-bit value ten.
void PutVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80)
    {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads what the writers above wrote, checking every length against the
// bytes there are.
class c_PayloadReader
{
public:
    // Keeps a reference only, so the string must outlive the reader.
    explicit c_PayloadReader(const std::string& bytes) : m_Bytes(bytes) {}

    bool Varint(std::uint64_t& value)
    {
        value = 0;
        // The shift goes from 0 to 63, so at most ten bytes are read. Running out of bytes, or a
        // tenth one that still promises more, gives false.
        for (int shift = 0; shift < 64 && m_At < m_Bytes.size(); shift += 7)
        {
            const unsigned char byte = static_cast<unsigned char>(m_Bytes[m_At++]);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool U32(std::uint32_t& value)
    {
        // m_At never passes the end, so the subtraction cannot wrap.
        if (m_Bytes.size() - m_At < 4)
            return false;
        value = GetU32(m_Bytes.data() + m_At);
        m_At += 4;
        return true;
    }
    bool Text(std::string& text)
    {
        std::uint64_t length = 0;
        // The length is compared with what is left, not added to m_At, where a huge one could wrap
        // round.
        if (!Varint(length) || length > m_Bytes.size() - m_At)
            return false;
        text.assign(m_Bytes, m_At, length);
        m_At += length;
        return true;
    }
    bool AtEnd() const { return m_At == m_Bytes.size(); }
    std::size_t At() const { return m_At; }

private:
    const std::string& m_Bytes;
    std::size_t m_At = 0;
};

std::uint32_t Checksum(const char* bytes, std::size_t length)
{
    return libdeflate_crc32(0, bytes, length);
}

// Whether a whole, sound record begins at the offset.
bool IsSoundRecordAt(const std::string& bytes, std::size_t at)
{
    const std::size_t left = bytes.size() - at;
    if (left < kFrameHead + kFrameTail || std::memcmp(bytes.data() + at, kRecordMark, sizeof kRecordMark) != 0)
        return false;
    const std::uint32_t kind = GetU32(bytes.data() + at + 4);
    const std::uint64_t length = GetU32(bytes.data() + at + 8);
    // The length comes from the file, so it must fit before it is used to find the checksum.
    if (length > left - kFrameHead - kFrameTail
        || (kind != std::uint32_t(c_RecordKind::Head) && kind != std::uint32_t(c_RecordKind::Step)))
        return false;
    const std::size_t end = at + kFrameHead + length;
    // The sum starts after the mark and covers kind and length, 8 bytes, as well as the payload.
    return Checksum(bytes.data() + at + 4, 8 + length) == GetU32(bytes.data() + end);
}

// Whether any sound record begins after the offset.
bool SoundRecordAfter(const std::string& bytes, std::size_t at)
{
    const std::string_view mark(kRecordMark, sizeof kRecordMark);
    // A payload may happen to contain the mark, so each find gets the full check and the search
    // moves on by one byte.
    for (std::size_t found = bytes.find(mark, at + 1); found != std::string::npos; found = bytes.find(mark, found + 1))
        if (IsSoundRecordAt(bytes, found))
            return true;
    return false;
}
}

bool c_MapSource::OfFile(const std::string& path, std::uint32_t side, c_MapSource& source)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return false;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    source = {path, std::uint64_t(status.st_size),
              std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, side};
    return true;
}

// A payload of 10 bytes gives a record of 26. The length field has 32 bits, so the payload must
// stay below 4 GiB.
std::string FrameRecord(c_RecordKind kind, const std::string& payload)
{
    std::string frame(kRecordMark, sizeof kRecordMark);
    PutU32(frame, static_cast<std::uint32_t>(kind));
    PutU32(frame, static_cast<std::uint32_t>(payload.size()));
    frame += payload;
    PutU32(frame, Checksum(frame.data() + sizeof kRecordMark, frame.size() - sizeof kRecordMark));
    return frame;
}

// Records are only ever appended, so a write cut short leaves its record,
// garbled or shortened, last. A bad record is therefore a torn tail when no
// sound record follows it, and damage when one does: its length field may
// be what is bad, so where the next record begins is searched for, not
// taken from it.
c_SplitJournal SplitRecords(const std::string& bytes)
{
    c_SplitJournal split;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        if (!IsSoundRecordAt(bytes, at))
        {
            split.damage = SoundRecordAfter(bytes, at) ? c_JournalDamage::Damaged : c_JournalDamage::TornTail;
            break;
        }
        const std::size_t length = GetU32(bytes.data() + at + 8);
        split.records.push_back(
            {static_cast<c_RecordKind>(GetU32(bytes.data() + at + 4)), bytes.substr(at + kFrameHead, length)});
        at += kFrameHead + length + kFrameTail;
        // Moves past sound records only, so after damage it is the offset at which the bad record
        // starts.
        split.wholeBytes = at;
    }
    return split;
}

// Both texts follow their own length, so they may hold any byte. The order here is the one
// DecodeHead reads.
std::string EncodeHead(const c_JournalHead& head)
{
    std::string out;
    PutVarint(out, kHeadVersion);
    PutVarint(out, head.source.side);
    PutVarint(out, head.source.path.size());
    out += head.source.path;
    PutVarint(out, head.source.fileSize);
    // A time before 1970 is negative and travels as a large unsigned number, which DecodeHead
    // casts back.
    PutVarint(out, static_cast<std::uint64_t>(head.source.fileTimeNs));
    PutVarint(out, head.title.size());
    out += head.title;
    return out;
}

// On failure the head may already hold some fields, so the caller must not use it.
bool DecodeHead(const std::string& payload, c_JournalHead& head)
{
    c_PayloadReader reader(payload);
    std::uint64_t version = 0, side = 0, size = 0, time = 0;
    // Each call moves the reader on, so the order of these tests is the format itself. AtEnd
    // refuses bytes left over.
    if (!reader.Varint(version) || version != kHeadVersion || !reader.Varint(side) || side > 0xFFFFFFFFu
        || !reader.Text(head.source.path) || !reader.Varint(size) || !reader.Varint(time)
        || !reader.Text(head.title) || !reader.AtEnd())
        return false;
    head.source.side = static_cast<std::uint32_t>(side);
    head.source.fileSize = size;
    head.source.fileTimeNs = static_cast<std::int64_t>(time);
    return true;
}

// Runs in row order from a step are near each other and share colours:
// gaps and lengths as varints, then deflate, keeps them small.
std::string EncodeStep(const c_ColourRuns& runs)
{
    std::string raw;
    PutVarint(raw, runs.size());
    std::uint64_t previousEnd = 0;
    for (const c_ColourRun& run : runs)
    {
        // Runs of separate areas may overlap or go back: a wrapped gap.
        PutVarint(raw, std::uint32_t(run.first - std::uint32_t(previousEnd)));
        PutVarint(raw, run.length);
        PutU32(raw, run.colour);
        // If a run ends at 15 and the next begins at 8, the gap is 8 - 15, stored as 4294967289;
        // the decoder's 32-bit sum comes back to 8.
        previousEnd = std::uint64_t(run.first) + run.length;
    }
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(1), &libdeflate_free_compressor);
    std::string out;
    // Raw deflate does not carry its unpacked size, so it goes in front for DecodeStep to size its
    // buffer.
    PutVarint(out, raw.size());
    const std::size_t head = out.size();
    // Makes room for the worst case, which is cut to the bytes used after compressing.
    out.resize(head + libdeflate_deflate_compress_bound(compressor.get(), raw.size()));
    const std::size_t packed =
        libdeflate_deflate_compress(compressor.get(), raw.data(), raw.size(), out.data() + head, out.size() - head);
    out.resize(head + packed);
    return out;
}

bool DecodeStep(const std::string& payload, std::uint64_t maxRuns, c_ColourRuns& runs)
{
    c_PayloadReader reader(payload);
    std::uint64_t rawSize = 0;
    // Bounds the claimed size before memory is taken: 10 bytes for the count and 14 a run, so 66
    // for 4 runs.
    if (!reader.Varint(rawSize) || rawSize > 10 + maxRuns * kMaxRunBytes)
        return false;
    std::string raw(rawSize, '\0');
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // With nullptr for the size written, data that unpacks to fewer bytes than claimed is an error
    // too.
    if (libdeflate_deflate_decompress(decompressor.get(), payload.data() + reader.At(), payload.size() - reader.At(),
                                      raw.data(), raw.size(), nullptr)
        != LIBDEFLATE_SUCCESS)
        return false;
    c_PayloadReader runReader(raw);
    std::uint64_t count = 0;
    // Has to come before reserve, which would otherwise take memory on the payload's word.
    if (!runReader.Varint(count) || count > maxRuns)
        return false;
    runs.clear();
    runs.reserve(count);
    std::uint32_t previousEnd = 0;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        std::uint64_t gap = 0, length = 0;
        std::uint32_t colour = 0;
        if (!runReader.Varint(gap) || !runReader.Varint(length) || !runReader.U32(colour) || gap > 0xFFFFFFFFu
            || length > 0xFFFFFFFFu)
            return false;
        // Wraps in 32 bits on purpose, to match the encoder. Whether the run lies within the map
        // is not checked here.
        const std::uint32_t first = previousEnd + std::uint32_t(gap);
        runs.push_back({first, std::uint32_t(length), colour});
        previousEnd = first + std::uint32_t(length);
    }
    return runReader.AtEnd();
}
