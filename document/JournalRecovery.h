#pragma once

#include "document/JournalRecords.h"
#include "document/MapFileOpen.h"

#include <wx/image.h>

#include <string>

enum class c_RecoveryOutcome
{
    // Rebuilt after its last step.
    Recovered,
    // Rebuilt up to its last whole step; the one after it was cut short.
    RecoveredTornTail,
    // Whole, and holds no step: nothing to recover.
    Empty,
    // Damaged before its end, or holding no whole step: nothing is trusted,
    // and nothing of it may be deleted.
    Damaged,
    // Its source file is gone, changed since or cannot be opened.
    SourceChanged
};

struct c_RecoveredMap
{
    c_RecoveryOutcome outcome = c_RecoveryOutcome::Empty;
    c_JournalHead head;
    // The map after the last whole step.
    wxImage image;
    // The whole step records, framed, for the journal that carries on.
    std::string stepRecords;
    // Why it was not recovered.
    std::string error;
};

// Rebuilds a map from its journal: the source (opened as a map file is, or
// a new black map) with every whole step replayed. Reads the journal and
// the source only.
c_RecoveredMap RecoverJournal(const std::string& journalPath, const MapSizeKnown& sizeKnown = {});
