#include "document/HistoryBudget.h"
#include "document/JournalRecovery.h"
#include "document/MapDocument.h"
#include "png/PngCodec.h"
#include "raster/BlackMap.h"
#include "raster/PackedColour.h"
#include "support/TempDir.h"

#include "DocumentStrokes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Every change of a map goes through the document's one door: recorded,
// journalled and announced, whatever the command and however large.
namespace
{
constexpr int kDoorSide = 4096;
// Rows enough for a record of some 130 thousand runs, far over the budget,
// and for a stroke along them to record as many.
constexpr int kDoorCombRows = 64;
const unsigned char kDoorRed[] = {255, 0, 0};

bool SameDoorImage(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Green columns on every other pixel of the first rows (the first row
// itself left black), painted through the door: the black between them is
// part of one comb-shaped region, and it and the green have a run in every
// row between every two columns, so that a fill or a recolouring of either
// keeps a large record.
void PaintComb(c_MapDocument& document)
{
    std::unique_ptr<c_TileRecorder> change = document.StartChange();
    const c_PixelRect whole{0, 0, kDoorSide, kDoorSide};
    change->Touch(document.Image(), whole);
    unsigned char* data = document.Image().GetData();
    for (std::size_t pixel = kDoorSide; pixel < std::size_t(kDoorSide) * kDoorCombRows; pixel += 2)
        data[pixel * 3 + 1] = 200;
    document.FinishChange(std::move(change), whole);
}

// Every green pixel becomes red.
c_RecolourResult RecolourGreen(c_MapDocument& document)
{
    return document.Recolour([](std::uint32_t colour) {
        return colour == PackColour(0, 200, 0) ? PackColour(255, 0, 0) : colour;
    });
}

struct c_LargeChange
{
    const char* name;
    std::function<c_ChangeOutcome(c_MapDocument&)> make;
};

// Each is far too large for the map's budget of 64 KiB on the comb.
const c_LargeChange kLargeChanges[] = {
    {"bucket fill", [](c_MapDocument& document) {
         c_PixelRect changed;
         return document.BucketFill({1, 0}, kDoorRed, changed);
     }},
    {"recolouring", [](c_MapDocument& document) {
         return RecolourGreen(document).outcome;
     }},
    {"stroke", [](c_MapDocument& document) {
         return Stroke(document, *wxRED, {{100, 32}, {4000, 32}, {4000, 4000}, {100, 4000}});
     }},
    {"change of its own", [](c_MapDocument& document) {
         std::unique_ptr<c_TileRecorder> change = document.StartChange();
         const c_PixelRect area{0, 0, kDoorSide, kDoorSide / 2};
         change->Touch(document.Image(), area);
         document.Image().SetRGB(wxRect(0, 0, kDoorSide, kDoorSide / 2), 255, 0, 0);
         return document.FinishChange(std::move(change), area);
     }},
};

}

TEST(DocumentDoor, AChangeTooLargeToUndoIsStillJournalledAndAnnounced)
{
    for (const c_LargeChange& large : kLargeChanges)
    {
        SCOPED_TRACE(large.name);
        TempDir dir;
        const std::string journal = dir.File("map.1.journal");
        auto budget = std::make_shared<c_HistoryBudget>(64 << 10);
        c_MapDocument document(CreateBlackMap(kDoorSide), budget);
        document.SetJournal(
            std::make_unique<c_MapJournal>(journal, c_JournalHead{c_MapSource::NewMap(kDoorSide), "Map"}));
        PaintComb(document);
        std::vector<c_DocumentChange> heard;
        document.Listen([&heard](const c_DocumentChange& change) { heard.push_back(change); });

        ASSERT_EQ(large.make(document), c_ChangeOutcome::HistoryCleared);
        ASSERT_FALSE(heard.empty());
        EXPECT_TRUE(heard.back().historyCleared);
        EXPECT_FALSE(document.CanUndo());
        Stroke(document, *wxBLUE, {{50, 50}, {60, 60}});
        document.Journal()->Flush();

        const c_RecoveredMap recovered = RecoverJournal(journal);
        ASSERT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
        EXPECT_TRUE(SameDoorImage(recovered.image, document.Image()))
            << "the journal replays what the map holds, not a map that never was";
    }
}

// What follows the map (views, the overview, the title) hears of each
// change once it is made, with where it changed and whether the map is
// modified by then.
TEST(DocumentDoor, ListenersHearEveryKindOfChangeAfterItIsMade)
{
    c_MapDocument document(CreateBlackMap(kDoorSide), std::make_shared<c_HistoryBudget>());
    struct c_Heard
    {
        c_PixelRect changed;
        bool filled;
        bool modified;
    };
    std::vector<c_Heard> heard;
    document.Listen([&](const c_DocumentChange& change) {
        heard.push_back({change.changed, change.filled != nullptr, document.IsModified()});
    });
    const auto expectHeard = [&](const char* what, bool pixels, bool filled, bool modified) {
        SCOPED_TRACE(what);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(!heard[0].changed.IsEmpty(), pixels);
        EXPECT_EQ(heard[0].filled, filled);
        EXPECT_EQ(heard[0].modified, modified);
        heard.clear();
    };
    const c_BrushTip tip = TipIn(*wxRED);
    document.StartStroke(tip, {100, 100});
    expectHeard("a stamp", true, false, true);
    document.EndStroke();
    expectHeard("the stroke's end", false, false, true);
    c_PixelRect changed;
    document.BucketFill({2000, 2000}, kDoorRed, changed);
    expectHeard("a bucket fill", true, true, true);
    document.Undo();
    expectHeard("undo", true, false, true);
    document.Redo();
    expectHeard("redo", true, false, true);
    document.MarkSaved();
    expectHeard("saved", false, false, false);
    const unsigned char blue[] = {0, 0, 255};
    EXPECT_EQ(document.FloodFill(blue), c_ChangeOutcome::Unchanged);
    EXPECT_TRUE(heard.empty()) << "a fill that changes nothing is no change";
    document.MarkUnsaved();
    expectHeard("unsaved", false, false, true);
}

// Marking the map saved as a file makes that file the journal's source,
// in the same call: no caller can forget to tell the journal.
TEST(DocumentDoor, SavingAsAFileMakesItTheJournalsSource)
{
    TempDir dir;
    const std::string journal = dir.File("map.1.journal");
    c_MapDocument document(CreateBlackMap(kDoorSide), std::make_shared<c_HistoryBudget>());
    document.SetJournal(std::make_unique<c_MapJournal>(journal, c_JournalHead{c_MapSource::NewMap(kDoorSide), "Map"}));
    Stroke(document, *wxRED, {{10, 10}, {20, 20}});
    std::string error;
    ASSERT_TRUE(EncodePng(document.Image(), dir.File("map.png"), error)) << error;
    c_MapSource saved;
    ASSERT_TRUE(c_MapSource::OfFile(dir.File("map.png"), kDoorSide, saved));
    document.MarkSaved(saved);
    Stroke(document, *wxBLUE, {{30, 30}});
    document.Journal()->Flush();
    const c_RecoveredMap recovered = RecoverJournal(journal);
    EXPECT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
    EXPECT_EQ(recovered.head.source, saved);
    EXPECT_TRUE(SameDoorImage(recovered.image, document.Image()));
}
