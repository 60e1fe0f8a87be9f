#pragma once

#include "document/PixelArea.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a journalled map came from: its file as it was when opened or last
// saved (size and modification time tell whether it changed since), or a
// new black map.
struct c_MapSource
{
    // Empty for a new map.
    std::string path;
    std::uint64_t fileSize = 0;
    std::int64_t fileTimeNs = 0;
    std::uint32_t side = 0;

    static c_MapSource NewMap(std::uint32_t side) { return {{}, 0, 0, side}; }
    // The file as it is now; false when it cannot be looked at.
    static bool OfFile(const std::string& path, std::uint32_t side, c_MapSource& source);
    bool operator==(const c_MapSource& o) const
    {
        return path == o.path && fileSize == o.fileSize && fileTimeNs == o.fileTimeNs && side == o.side;
    }
};

// The first record of every journal.
struct c_JournalHead
{
    c_MapSource source;
    std::string title;
};

// A journal is a chain of records, each framed so that a torn or damaged
// one is seen: a mark, its kind, its length, the payload, and a checksum
// of kind, length and payload.
enum class c_RecordKind : std::uint32_t
{
    Head = 1,
    Step = 2
};

std::string FrameRecord(c_RecordKind kind, const std::string& payload);

struct c_JournalRecord
{
    c_RecordKind kind = c_RecordKind::Head;
    std::string payload;
};

enum class c_JournalDamage
{
    // Every record is whole.
    Whole,
    // The last record is cut short or garbled, as a power cut mid-write
    // leaves it; the records before it are whole.
    TornTail,
    // A damaged record with more after it.
    Damaged
};

struct c_SplitJournal
{
    std::vector<c_JournalRecord> records;
    c_JournalDamage damage = c_JournalDamage::Whole;
    // The bytes of the whole records.
    std::size_t wholeBytes = 0;
};

c_SplitJournal SplitRecords(const std::string& bytes);

std::string EncodeHead(const c_JournalHead& head);
bool DecodeHead(const std::string& payload, c_JournalHead& head);
// A step is the runs of its area after it, compressed.
std::string EncodeStep(const c_ColourRuns& runs);
// False for a payload that does not decode to at most maxRuns runs.
bool DecodeStep(const std::string& payload, std::uint64_t maxRuns, c_ColourRuns& runs);
