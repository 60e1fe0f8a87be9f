/*
 * Rebuilds a map in stages, each of which can end the work with its own outcome and reason: read
 * the journal, split it, decode the head, open the source, replay the steps. The source is opened
 * only once the journal has shown a head and at least one step. Steps are written straight into
 * the image, so their order matters.
 */
#include "document/JournalRecovery.h"

#include "common/RegularFile.h"
#include "common/MapSizes.h"
#include "raster/BlackMap.h"


namespace
{
bool ReadJournal(const std::string& path, std::string& bytes)
{
    c_FileHandle file = OpenRegularFileForReading(path);
    if (!file)
        return false;
    bytes.resize(FileBytes(file.get()));
    // Fewer bytes than the size promised count as a failed read.
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

c_RecoveredMap Refused(c_RecoveryOutcome outcome, std::string error)
{
    c_RecoveredMap refused;
    refused.outcome = outcome;
    refused.error = std::move(error);
    return refused;
}

// The map as its source was when the journal began.
bool OpenSource(c_RecoveredMap& map, const MapSizeKnown& sizeKnown)
{
    const c_MapSource& source = map.head.source;
    if (source.path.empty())
    {
        map.image = CreateBlackMap(static_cast<int>(source.side));
        if (!map.image.IsOk())
            map.error = "not enough memory for the map";
        return map.image.IsOk();
    }
    c_MapSource now;
    // Steps hold only the areas they changed, so replaying them over other contents would give a
    // wrong map.
    if (!c_MapSource::OfFile(source.path, source.side, now) || !(now == source))
    {
        map.error = source.path + " has changed since";
        return false;
    }
    c_OpenedMap opened = OpenMapFile(source.path, sizeKnown);
    // OfFile copies the side from its argument, so only the opened image can show that it is
    // right.
    if (opened.refusal != c_MapRefusal::None || std::uint32_t(opened.image.GetWidth()) != source.side)
    {
        map.error = source.path + " cannot be opened as it was";
        return false;
    }
    map.image = std::move(opened.image);
    return true;
}
}

c_RecoveredMap RecoverJournal(const std::string& journalPath, const MapSizeKnown& sizeKnown)
{
    std::string bytes;
    if (!ReadJournal(journalPath, bytes))
        return Refused(c_RecoveryOutcome::Damaged, "it cannot be read");
    const c_SplitJournal split = SplitRecords(bytes);
    bytes.clear();
    if (split.damage == c_JournalDamage::Damaged)
        return Refused(c_RecoveryOutcome::Damaged, "it is damaged before its end");
    // A torn record with nothing whole before it is Damaged, not Empty, so that it is not taken
    // for a journal without content.
    if (split.records.empty())
        return Refused(split.damage == c_JournalDamage::Whole ? c_RecoveryOutcome::Empty : c_RecoveryOutcome::Damaged,
                       "it holds no map");
    c_RecoveredMap map;
    if (split.records[0].kind != c_RecordKind::Head || !DecodeHead(split.records[0].payload, map.head)
        || !IsStandardMapSide(map.head.source.side))
        return Refused(c_RecoveryOutcome::Damaged, "its head is damaged");
    // A step cut short is not nothing: it is kept for whoever wants to look.
    if (split.records.size() == 1)
        return split.damage == c_JournalDamage::Whole
            ? Refused(c_RecoveryOutcome::Empty, "it holds no step")
            : Refused(c_RecoveryOutcome::Damaged, "its first step is cut short");
    if (!OpenSource(map, sizeKnown))
        return Refused(c_RecoveryOutcome::SourceChanged, map.error);
    // Serves as the most runs a step may have, which bounds what DecodeStep allocates.
    const std::uint64_t pixels = std::uint64_t(map.head.source.side) * map.head.source.side;
    c_ColourRuns runs;
    for (std::size_t i = 1; i < split.records.size(); ++i)
    {
        const c_JournalRecord& record = split.records[i];
        // The frame of this record was sound, so a failure here is no torn write, and the map is
        // refused even when earlier steps were good.
        if (record.kind != c_RecordKind::Step || !DecodeStep(record.payload, pixels, runs)
            || !WriteColourRuns(map.image, runs))
            return Refused(c_RecoveryOutcome::Damaged, "a step in it is damaged");
        // Added only after the step is in the image, so the two stay equal.
        map.stepRecords += FrameRecord(c_RecordKind::Step, record.payload);
    }
    map.outcome = split.damage == c_JournalDamage::TornTail ? c_RecoveryOutcome::RecoveredTornTail
                                                            : c_RecoveryOutcome::Recovered;
    return map;
}
