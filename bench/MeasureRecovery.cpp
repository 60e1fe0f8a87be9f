// Recovery journals on a 16K map: the session drag journalled against the
// same drag recorded for undo only (the journal's share of painting is
// reading the step's pixels; the disk is its thread's), the journal that
// 100 strokes leave against their undo history, and recovering the map
// from that journal against opening its file.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"
#include "document/JournalRecovery.h"

#include <sys/stat.h>

#include <filesystem>

namespace
{
// The session drag on one map of a session, undone untimed after: the
// journal keeps the memory of its last step, as it does while painting.
double DragSeconds(c_View& view, c_MapDocument& document)
{
    const double seconds = SecondsOf(
        [&] { PaintSessionDrag(document, view.First(), [&](const c_PixelRect& changed) { view.RenderChanged(changed); }); });
    document.Undo();
    if (document.Journal() != nullptr)
        document.Journal()->Flush();
    return seconds;
}

std::uint64_t FileSize(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? std::uint64_t(status.st_size) : 0;
}

// 100 session drags over the map from the file, journalled; the journal is
// left for recovering.
bool JournalStrokes(const std::string& mapFile, const std::string& journal, const std::string& left,
                    std::map<std::string, std::vector<double>>& figures)
{
    c_OpenedMap opened = OpenMapFile(mapFile);
    c_MapSource source;
    if (opened.refusal != c_MapRefusal::None || !c_MapSource::OfFile(mapFile, opened.width, source))
        return false;
    auto budget = std::make_shared<c_HistoryBudget>();
    auto document = std::make_unique<c_MapDocument>(opened.image, budget);
    opened.image = wxImage();
    document->SetJournal(std::make_unique<c_MapJournal>(journal, c_JournalHead{source, "bench"}));
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            PaintSessionDrag(*document, wxPoint(column * 1450, row * 1500), [](const c_PixelRect&) {});
    document->Journal()->Flush();
    figures["history_mib"].push_back(budget->Used() / 1048576.0);
    figures["journal_mib"].push_back(FileSize(journal) / 1048576.0);
    // Kept as a killed program leaves it: closing the map removes its journal.
    std::error_code error;
    std::filesystem::copy_file(journal, left, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}
}

int RecoveryCommand(int runs, const std::string& mapFile, const std::string& folder)
{
    c_View view(16384);
    const std::string journal = folder + "/bench.journal";
    std::map<std::string, std::vector<double>> figures;
    {
        c_MapDocument recorded(view.map, std::make_shared<c_HistoryBudget>());
        c_MapDocument journalled(view.map, std::make_shared<c_HistoryBudget>());
        journalled.SetJournal(
            std::make_unique<c_MapJournal>(journal, c_JournalHead{c_MapSource::NewMap(16384), "bench"}));
        for (int run = 0; run < runs; ++run)
        {
            figures["drag_recorded"].push_back(DragSeconds(view, recorded));
            figures["drag_journalled"].push_back(DragSeconds(view, journalled));
        }
    }
    const std::string left = folder + "/left.journal";
    if (!JournalStrokes(mapFile, journal, left, figures))
        return Fail("cannot open " + mapFile);
    for (int run = 0; run < runs; ++run)
    {
        figures["open"].push_back(SecondsOf([&] { OpenMapFile(mapFile); }));
        bool recovered = false;
        figures["recover"].push_back(
            SecondsOf([&] { recovered = RecoverJournal(left).outcome == c_RecoveryOutcome::Recovered; }));
        if (!recovered)
            return Fail("the journal of 100 strokes does not recover");
    }
    std::remove(left.c_str());
    PrintMedians(figures);
    return 0;
}
