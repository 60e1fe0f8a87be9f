#include "document/JournalRecovery.h"
#include "raster/BlackMap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

// A small journal damaged at every offset, one byte flipped or the file cut
// there: whatever is damaged before the last record keeps the journal
// (outcome Damaged, which the program keeps aside), a damaged last record
// is a step cut short, and no cut loses a whole step silently.
namespace
{
constexpr int kSide = 4096;

// Three steps, each a few runs of its own colour, after a new map's head.
struct c_SmallJournal
{
    c_SmallJournal()
    {
        bytes = FrameRecord(c_RecordKind::Head, EncodeHead({c_MapSource::NewMap(kSide), "Map"}));
        recordEnds.push_back(bytes.size());
        states.push_back(CreateBlackMap(kSide));
        for (std::uint32_t step = 0; step < 3; ++step)
        {
            c_ColourRuns runs;
            for (std::uint32_t row = 0; row < 5; ++row)
                runs.push_back({(10 * step + row) * kSide + 100 * step, 40 + row, 0xFF000000u | (60 * step + 40)});
            bytes += FrameRecord(c_RecordKind::Step, EncodeStep(runs));
            recordEnds.push_back(bytes.size());
            wxImage state = states.back().Copy();
            for (const c_ColourRun& run : runs)
                for (std::uint32_t pixel = run.first; pixel < run.first + run.length; ++pixel)
                    state.GetData()[3 * std::size_t(pixel)] = static_cast<unsigned char>(run.colour);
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
    // The map after the head alone, then after each step.
    std::vector<wxImage> states;
};

// The steps paint only the top rows; comparing the whole map each time
// would make the test many times longer and check nothing more about damage.
constexpr int kPaintedRows = 32;

bool SamePaintedRows(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * kPaintedRows * 3) == 0;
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
    for (std::size_t offset = 0; offset < small.bytes.size(); ++offset)
        for (const unsigned char flip : {0x01, 0xFF})
        {
            std::string damaged = small.bytes;
            damaged[offset] = static_cast<char>(damaged[offset] ^ flip);
            WriteWholeFile(journal, damaged);
            const std::size_t record = small.RecordAt(offset);
            const c_ExpectedRecovery expected = record == last
                ? c_ExpectedRecovery{c_RecoveryOutcome::RecoveredTornTail, last - 1}
                : c_ExpectedRecovery{c_RecoveryOutcome::Damaged};
            EXPECT_TRUE(RecoversAs(journal, expected, small))
                << "byte " << offset << " of record " << record << " flipped by " << int(flip);
        }
}

// A journal ends in a whole step, or in one cut short after whole steps;
// cut anywhere else it holds nothing whole to recover and is kept.
TEST(JournalDamage, ACutFileRecoversItsWholeStepsAndKeepsTheRest)
{
    const c_SmallJournal small;
    const TempDir dir;
    const std::string journal = dir.File("map.1.journal");
    for (std::size_t length = 0; length <= small.bytes.size(); ++length)
    {
        WriteWholeFile(journal, small.bytes.substr(0, length));
        std::size_t whole = 0;
        while (whole < small.recordEnds.size() && small.recordEnds[whole] <= length)
            ++whole;
        const bool cut = length > (whole > 0 ? small.recordEnds[whole - 1] : 0);
        c_ExpectedRecovery expected{cut ? c_RecoveryOutcome::Damaged : c_RecoveryOutcome::Empty};
        if (whole >= 2)
            expected = {cut ? c_RecoveryOutcome::RecoveredTornTail : c_RecoveryOutcome::Recovered, whole - 1};
        EXPECT_TRUE(RecoversAs(journal, expected, small)) << "cut at " << length << " of " << small.bytes.size();
    }
}
