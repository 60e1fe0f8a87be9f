#include "document/JournalRecovery.h"
#include "support/TempDir.h"


#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

// A small journal damaged at the offsets that matter most and at a seeded
// sample of the rest, one byte flipped or the file cut there: whatever is
// damaged before the last record keeps the journal (outcome Damaged, which
// the program keeps aside), a damaged last record is a step cut short, and
// no cut loses a whole step silently.
namespace
{
// The smallest side a journal's head may name.
constexpr int kSide = 4096;
// The steps paint only the top rows; comparing the whole map each time
// would make the test many times longer and check nothing more about damage.
constexpr int kPaintedRows = 32;
constexpr std::size_t kPaintedBytes = std::size_t(kSide) * kPaintedRows * 3;
// A record's frame: mark, kind and length before the payload, checksum after.
constexpr std::size_t kFrameHeadBytes = 12;
constexpr std::size_t kFrameTailBytes = 4;
// Changed, this picks other offsets and cut lengths; a failure names it.
constexpr unsigned kSampleSeed = 20261218;
constexpr int kSampled = 30;

// Three steps, each a few runs of its own colour, after a new map's head.
struct c_SmallJournal
{
    c_SmallJournal()
    {
        bytes = FrameRecord(c_RecordKind::Head, EncodeHead({c_MapSource::NewMap(kSide), "Map"}));
        recordEnds.push_back(bytes.size());
        states.emplace_back(kPaintedBytes, '\0');
        for (std::uint32_t step = 0; step < 3; ++step)
        {
            c_ColourRuns runs;
            for (std::uint32_t row = 0; row < 5; ++row)
                runs.push_back({(10 * step + row) * kSide + 100 * step, 40 + row, 0xFF000000u | (60 * step + 40)});
            bytes += FrameRecord(c_RecordKind::Step, EncodeStep(runs));
            recordEnds.push_back(bytes.size());
            std::string state = states.back();
            for (const c_ColourRun& run : runs)
                for (std::uint32_t pixel = run.first; pixel < run.first + run.length; ++pixel)
                    state[3 * std::size_t(pixel)] = static_cast<char>(run.colour);
            states.push_back(state);
        }
    }
    // The record that holds the byte at offset.
    std::size_t RecordAt(std::size_t offset) const
    {
        std::size_t record = 0;
        while (offset >= recordEnds[record])
            ++record;
        return record;
    }

    std::string bytes;
    std::vector<std::size_t> recordEnds;
    // The painted rows after the head alone, then after each step.
    std::vector<std::string> states;
};

// Every byte of each record's frame, and the first and last of its payload:
// with the frame's first and last bytes, these are the bytes on each side
// of every boundary between records. Then a seeded sample of the others.
std::set<std::size_t> OffsetsToFlip(const c_SmallJournal& small)
{
    std::set<std::size_t> offsets;
    std::size_t begin = 0;
    for (const std::size_t end : small.recordEnds)
    {
        for (std::size_t at = 0; at <= kFrameHeadBytes; ++at)
            offsets.insert(begin + at);
        for (std::size_t back = 1; back <= kFrameTailBytes + 1; ++back)
            offsets.insert(end - back);
        begin = end;
    }
    std::mt19937 random(kSampleSeed);
    for (int i = 0; i < kSampled; ++i)
        offsets.insert(random() % small.bytes.size());
    return offsets;
}

// Nothing, the whole file, and every record boundary with a byte either
// side; then a seeded sample of the lengths between.
std::set<std::size_t> LengthsToCut(const c_SmallJournal& small)
{
    std::set<std::size_t> lengths{0, 1};
    for (const std::size_t end : small.recordEnds)
        for (const std::size_t length : {end - 1, end, end + 1})
            if (length <= small.bytes.size())
                lengths.insert(length);
    std::mt19937 random(kSampleSeed);
    for (int i = 0; i < kSampled; ++i)
        lengths.insert(random() % small.bytes.size());
    return lengths;
}

bool SamePaintedRows(const wxImage& a, const std::string& rows)
{
    return a.IsOk() && a.GetWidth() == kSide && a.GetHeight() == kSide
        && std::memcmp(a.GetData(), rows.data(), rows.size()) == 0;
}

const char* OutcomeName(c_RecoveryOutcome outcome)
{
    switch (outcome)
    {
    case c_RecoveryOutcome::Recovered:
        return "Recovered";
    case c_RecoveryOutcome::RecoveredTornTail:
        return "RecoveredTornTail";
    case c_RecoveryOutcome::Empty:
        return "Empty";
    case c_RecoveryOutcome::Damaged:
        return "Damaged";
    case c_RecoveryOutcome::SourceChanged:
        return "SourceChanged";
    }
    return "?";
}

// The outcome, and for a recovered map the state it must show.
struct c_ExpectedRecovery
{
    c_RecoveryOutcome outcome;
    std::size_t state = 0;
};

::testing::AssertionResult RecoversAs(const std::string& journal, const c_ExpectedRecovery& expected,
                                    const c_SmallJournal& small)
{
    const c_RecoveredMap map = RecoverJournal(journal);
    if (map.outcome != expected.outcome)
        return ::testing::AssertionFailure() << OutcomeName(map.outcome) << " (" << map.error << "), not "
                                             << OutcomeName(expected.outcome);
    const bool recovered =
        map.outcome == c_RecoveryOutcome::Recovered || map.outcome == c_RecoveryOutcome::RecoveredTornTail;
    if (recovered && !SamePaintedRows(map.image, small.states[expected.state]))
        return ::testing::AssertionFailure() << "not the map after step " << expected.state;
    return ::testing::AssertionSuccess();
}
}

TEST(JournalDamage, AFlippedByteIsDamageUnlessItIsInTheLastRecord)
{
    const c_SmallJournal small;
    const TempDir dir;
    const std::string journal = dir.File("map.1.journal");
    const std::size_t last = small.recordEnds.size() - 1;
    for (const std::size_t offset : OffsetsToFlip(small))
        for (const unsigned char flip : {0x01, 0xFF})
        {
            std::string damaged = small.bytes;
            damaged[offset] = static_cast<char>(damaged[offset] ^ flip);
            WriteWholeFile(journal, damaged);
            const std::size_t record = small.RecordAt(offset);
            const c_ExpectedRecovery expected = record == last
                ? c_ExpectedRecovery{c_RecoveryOutcome::RecoveredTornTail, last - 1}
                : c_ExpectedRecovery{c_RecoveryOutcome::Damaged};
            EXPECT_TRUE(RecoversAs(journal, expected, small)) << "byte " << offset << " of record " << record
                                                              << " flipped by " << int(flip) << " (sample seed "
                                                              << kSampleSeed << ")";
        }
}

// A journal ends in a whole step, or in one cut short after whole steps;
// cut anywhere else it holds nothing whole to recover and is kept.
TEST(JournalDamage, ACutFileRecoversItsWholeStepsAndKeepsTheRest)
{
    const c_SmallJournal small;
    const TempDir dir;
    const std::string journal = dir.File("map.1.journal");
    for (const std::size_t length : LengthsToCut(small))
    {
        WriteWholeFile(journal, small.bytes.substr(0, length));
        std::size_t whole = 0;
        while (whole < small.recordEnds.size() && small.recordEnds[whole] <= length)
            ++whole;
        const bool cut = length > (whole > 0 ? small.recordEnds[whole - 1] : 0);
        c_ExpectedRecovery expected{cut ? c_RecoveryOutcome::Damaged : c_RecoveryOutcome::Empty};
        if (whole >= 2)
            expected = {cut ? c_RecoveryOutcome::RecoveredTornTail : c_RecoveryOutcome::Recovered, whole - 1};
        EXPECT_TRUE(RecoversAs(journal, expected, small))
            << "cut at " << length << " of " << small.bytes.size() << " (sample seed " << kSampleSeed << ")";
    }
}
