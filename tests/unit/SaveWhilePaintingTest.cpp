/*
 * Checks that a save writes the map as it stood when StartSave was called, while the document goes
 * on being changed. The document tests start a save, collect it with FinishSave, then decode the
 * file or recover the journal and compare pixels. A gate in front of the encoder fixes the order
 * where it matters: the changes come first, and rows are read only once the gate opens. Two tests
 * drive the save's snapshot directly and count the bytes it copies. The last one hands the encoder
 * rows that remember being let go.
 */
#include "document/HistoryBudget.h"
#include "document/JournalRecovery.h"
#include "document/MapDocument.h"
#include "png/PngCodec.h"
#include "raster/BlackMap.h"
#include "raster/PackedColour.h"
#include "support/TempDir.h"

#include "DocumentStrokes.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>

// A save runs beside the painting: the file gets the map as it was when the
// save began, whatever writes into the map meanwhile.
namespace
{
// The coordinates in kChanges are written for this side and scaled to the map in use. The journal
// tests use maps of this side and unscaled points.
constexpr int kSaveSide = 4096;
// The file is compared with the map pixel by pixel, whatever its side: a
// 4K map would check nothing more. This one is still deflated in two
// halves at once, and holds 256 of the save's tiles.
constexpr int kSmallSaveSide = 512;
const unsigned char kYellow[] = {255, 255, 0};
const unsigned char kGreen[] = {0, 200, 0};
const unsigned char kSaveBlue[] = {0, 0, 255};

bool SameSavedPixels(const wxImage& a, const wxImage& b)
{
    const std::size_t bytes = std::size_t(a.GetWidth()) * a.GetHeight() * 3;
    // The sizes are compared before the bytes, so the length taken from a also holds for b. Alpha
    // has one byte a pixel against three for colour, hence bytes / 3. If just one image has alpha
    // they differ.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), bytes) == 0
        && a.HasAlpha() == b.HasAlpha()
        && (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), bytes / 3) == 0);
}

// A length on a 4K map, scaled to a map of the given side.
int ScaledLength(int side, int length)
{
    // Multiplying first keeps the precision: 600 on a side of 512 gives 600 * 512 / 4096 = 75,
    // while dividing first would give 0. The rest is cut off, so 500 becomes 62.
    return length * side / kSaveSide;
}

c_PixelPoint ScaledPoint(const c_MapDocument& document, int x, int y)
{
    // The width stands for both sides, so the map has to be square.
    const int side = document.Image().GetWidth();
    return {ScaledLength(side, x), ScaledLength(side, y)};
}

// Black, with a green block and a blue band across the whole map.
wxImage SaveFixture(int side = kSaveSide)
{
    wxImage image = CreateBlackMap(side);
    // At side 512 the block starts at (62, 62) and is 37 by 25 pixels, and the band covers rows
    // 375 to 386. Several changes below start from a point inside one of them, so moving either
    // means moving those points too.
    const int block = ScaledLength(side, 500);
    image.SetRGB(wxRect(block, block, ScaledLength(side, 300), ScaledLength(side, 200)), kGreen[0], kGreen[1],
                 kGreen[2]);
    image.SetRGB(wxRect(0, ScaledLength(side, 3000), side, ScaledLength(side, 100)), kSaveBlue[0], kSaveBlue[1],
                 kSaveBlue[2]);
    return image;
}

// Holds the encoder back until let go (or until it goes), so that the
// changes a test makes come before the encoder reads a row.
class c_HeldEncoder
{
public:
    // A failed ASSERT leaves the test early, with the encoder perhaps still waiting. The tests
    // declare this object after the document, so it is destroyed first and the gate is open before
    // the document goes.
    ~c_HeldEncoder() { LetGo(); }

    MapEncoder Encoder() const
    {
        // The future is captured by value and shares the promise's state, so the encoder doesn't
        // depend on this object's address. A future already let go makes wait return at once.
        return [go = m_Go](c_PngRowSource& rows, const std::string& path, std::string& error,
                           const ProgressCallback& progress) {
            go.wait();
            return EncodePng(rows, path, error, progress);
        };
    }
    void LetGo()
    {
        // Setting a promise twice throws, and the destructor calls this again after a test has
        // done so.
        if (!m_LetGo)
            m_Promise.set_value();
        m_LetGo = true;
    }

private:
    std::promise<void> m_Promise;
    // Built from m_Promise, so it must stay declared after it.
    std::shared_future<void> m_Go = m_Promise.get_future().share();
    bool m_LetGo = false;
};

// One way of writing into the map. What before does is part of the saved map; during runs while
// the encoder is held back.
struct c_Change
{
    const char* name;
    std::function<void(c_MapDocument&)> before;
    std::function<void(c_MapDocument&)> during;
};

void Nothing(c_MapDocument&) {}

void RedStroke(c_MapDocument& document)
{
    // At side 512 this runs through (12, 12), (250, 18) and (487, 498), from one corner of the map
    // to the other. It also serves as the step that undo and redo work on.
    Stroke(document, *wxRED,
           {ScaledPoint(document, 100, 100), ScaledPoint(document, 2000, 150), ScaledPoint(document, 3900, 3990)});
}

// Each entry has to alter at least one pixel of the fixture, or the test reports that it changed
// nothing. A new way of writing into the map is covered once it has an entry here.
const c_Change kChanges[] = {
    {"stroke", Nothing, RedStroke},
    {"stamps alone", Nothing,
     [](c_MapDocument& document) {
         document.StampAlone(TipIn(*wxRED), ScaledPoint(document, 10, 4090));
         document.StampAlone(TipIn(*wxRED), ScaledPoint(document, 4090, 10));
         document.EndStroke();
     }},
    {"eraser", Nothing,
     [](c_MapDocument& document) {
         // From the green block down to the blue band, (75, 75) to (75, 381) at side 512, so that
         // there is colour to erase at both ends.
         document.StartStroke(TipIn(*wxRED), ScaledPoint(document, 600, 600), c_StrokePaint::Erase);
         document.ContinueStroke(TipIn(*wxRED), ScaledPoint(document, 600, 3050), c_StrokePaint::Erase);
         document.EndStroke();
     }},
    {"flood fill", Nothing, [](c_MapDocument& document) { document.FloodFill(kYellow); }},
    {"bucket fill", Nothing,
     [](c_MapDocument& document) {
         c_PixelRect changed;
         document.BucketFill(ScaledPoint(document, 600, 600), kYellow, changed);
     }},
    {"replace colour", Nothing,
     [](c_MapDocument& document) {
         c_PixelRect changed;
         // The point lies in the blue band: 3010 becomes row 376 at side 512.
         document.ReplaceColour(ScaledPoint(document, 10, 3010), kYellow, changed);
     }},
    {"recolouring", Nothing,
     [](c_MapDocument& document) {
         document.Recolour([](std::uint32_t colour) {
             return colour == PackColour(0, 0, 255) ? PackColour(255, 255, 0) : colour;
         });
     }},
    {"shape", Nothing,
     [](c_MapDocument& document) {
         const c_PixelPoint from = ScaledPoint(document, 1000, 2900), to = ScaledPoint(document, 1400, 3200);
         c_RowSpans spans;
         // Spans leave out their end, and so does this loop over rows. At side 512 the shape
         // covers columns 125 to 174 and rows 362 to 399, right across the blue band.
         for (int y = from.y; y < to.y; ++y)
             spans.push_back({y, from.x, to.x});
         document.FillSpans(spans, kYellow);
     }},
    {"change of its own", Nothing,
     [](c_MapDocument& document) {
         std::unique_ptr<c_TileRecorder> change = document.StartChange();
         const c_PixelPoint from = ScaledPoint(document, 3000, 10), size = ScaledPoint(document, 50, 4000);
         const c_PixelRect area{from.x, from.y, size.x, size.y};
         // The area is announced before SetRGB overwrites it, since the old pixels can't be read
         // from the image afterwards. FinishChange then takes the recorder over.
         change->Touch(document.Image(), area);
         document.Image().SetRGB(wxRect(from.x, from.y, size.x, size.y), 255, 0, 0);
         document.FinishChange(std::move(change), area);
     }},
    {"undo", RedStroke, [](c_MapDocument& document) { document.Undo(); }},
    {"redo",
     [](c_MapDocument& document) {
         // Redo needs something undone, so the stroke is drawn and taken back before the save
         // begins.
         RedStroke(document);
         document.Undo();
     },
     [](c_MapDocument& document) { document.Redo(); }},
    {"undo of a fill",
     [](c_MapDocument& document) { document.FloodFill(kYellow); },
     [](c_MapDocument& document) { document.Undo(); }},
};

class SaveWhilePainting : public ::testing::Test
{
protected:
    std::string Saved() const { return m_Dir.File("saved.png"); }

    wxImage ReadSaved() const
    {
        wxImage image;
        std::string error;
        // ASSERT macros can't be used in a function that returns a value, so a failed decoding is
        // reported and the image is returned as it is.
        EXPECT_TRUE(DecodePng(Saved(), image, error)) << error;
        return image;
    }

    TempDir m_Dir;
};
}

TEST_F(SaveWhilePainting, TheFileHoldsTheMapAsItWasWhenTheSaveBegan)
{
    for (const c_Change& change : kChanges)
    {
        SCOPED_TRACE(change.name);
        // A fresh document and budget for each change keep one entry's history out of the next.
        c_MapDocument document(SaveFixture(kSmallSaveSide), std::make_shared<c_HistoryBudget>());
        change.before(document);
        // Copy makes a copy of the pixels; plain assignment of a wxImage would share them with the
        // map being changed.
        const wxImage atCommand = document.Image().Copy();
        c_HeldEncoder held;
        ASSERT_TRUE(document.StartSave(Saved(), held.Encoder()));
        change.during(document);
        // Without a real difference the comparison of the file below would pass even if the save
        // read the changed map.
        EXPECT_FALSE(SameSavedPixels(document.Image(), atCommand)) << "the change changed nothing";
        const wxImage afterChange = document.Image().Copy();
        // The gate must open before FinishSave, which waits for an encoder that is itself waiting
        // for the gate.
        held.LetGo();
        const std::unique_ptr<c_MapSave> save = document.FinishSave();
        ASSERT_TRUE(save && save->Succeeded()) << (save ? save->Error() : "no save");
        EXPECT_TRUE(SameSavedPixels(ReadSaved(), atCommand));
        EXPECT_TRUE(SameSavedPixels(document.Image(), afterChange)) << "the save changed the map";
        EXPECT_TRUE(document.IsModified());
    }
}

TEST_F(SaveWhilePainting, KeepsOnlyTilesTheEncoderStillNeedsAndLetsThemGo)
{
    for (const bool alpha : {false, true})
    {
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        wxImage image = CreateBlackMap(256);
        if (alpha)
        {
            image.SetAlpha();
            std::memset(image.GetAlpha(), 200, 256 * 256);
        }
        // A tile is 32 by 32 pixels: 3072 bytes of colour, or 4096 with alpha.
        const std::size_t tileBytes = 32 * 32 * (alpha ? 4 : 3);
        const wxImage before = image.Copy();
        c_SaveSnapshot snapshot(image);
        // The end row is left out: rows 0 to 63 are finished, so writing there needs no copy.
        snapshot.Done(0, 64);
        // Rows 10 to 20 are done with; rows 100 and 101 cross two tiles, left
        // of one kept before them.
        snapshot.BeforeWriting(c_PixelRect{0, 10, 256, 11});
        EXPECT_EQ(snapshot.CopiedBytes(), 0u);
        // Columns 200 to 209 lie in one tile, columns 192 to 223 of rows 96 to 127. The spans
        // below cross column 32 and so need two more tiles; their second row falls into the same
        // two and adds nothing. That makes three.
        snapshot.BeforeWriting(c_PixelRect{200, 100, 10, 2});
        snapshot.BeforeWriting(c_RowSpans{{100, 30, 40}, {101, 30, 40}});
        EXPECT_EQ(snapshot.CopiedBytes(), 3 * tileBytes);
        image.SetRGB(wxRect(0, 10, 256, 11), 255, 0, 0);
        image.SetRGB(wxRect(30, 100, 10, 2), 255, 0, 0);
        image.SetRGB(wxRect(200, 100, 10, 2), 0, 0, 255);
        // Pixel (35, 100) is in a tile already kept, so its old alpha is in the copy too.
        if (alpha)
            image.SetAlpha(35, 100, 7);

        const c_ImageRows original(before);
        const c_ImageRows now(image);
        std::vector<unsigned char> scratch(snapshot.PixelBytes()), expected(snapshot.PixelBytes());
        // Rows 100 and 101 were overwritten in part. Row 120 was not, but it runs through the kept
        // tiles as well, so it checks that copied and uncopied stretches are joined in the right
        // places.
        for (const int y : {100, 101, 120})
        {
            const unsigned char* row = snapshot.Row(y, scratch.data());
            const unsigned char* kept = original.Row(y, expected.data());
            EXPECT_EQ(std::memcmp(row, kept, snapshot.PixelBytes()), 0) << "row " << y;
        }
        // A row nothing was kept of is read from the map as it is.
        EXPECT_EQ(std::memcmp(snapshot.Row(140, scratch.data()), now.Row(140, expected.data()),
                              snapshot.PixelBytes()), 0);
        // The three tiles end at row 127, so letting go of the rows before 128 frees them all. The
        // peak stays at what was held at most.
        snapshot.Done(64, 128);
        EXPECT_EQ(snapshot.CopiedBytes(), 0u);
        EXPECT_EQ(snapshot.PeakCopiedBytes(), 3 * tileBytes);
    }
}

TEST_F(SaveWhilePainting, AColourChangeKeepsOnlyTheTilesHoldingTheColour)
{
    wxImage image = CreateBlackMap(256);
    image.SetRGB(wxRect(0, 0, 256, 256), 0, 64, 0);
    // This pixel is in the tile of columns 32 to 63 and rows 64 to 95, and the 3 by 3 square below
    // lies wholly in the last tile. Two of the 64 tiles hold black.
    image.SetRGB(wxRect(40, 70, 1, 1), 0, 0, 0);
    image.SetRGB(wxRect(250, 250, 3, 3), 0, 0, 0);
    c_SaveSnapshot snapshot(image);
    const unsigned char black[] = {0, 0, 0};
    snapshot.BeforeRecolouring(black);
    EXPECT_EQ(snapshot.CopiedBytes(), 2u * 32 * 32 * 3);
    const c_PixelArea touched = snapshot.TouchedArea();
    std::size_t pixels = 0;
    for (const c_PixelSegment& segment : touched)
        pixels += segment.length;
    // The area covers the whole tiles, 2048 pixels, not just the ten black ones.
    EXPECT_EQ(pixels, 2u * 32 * 32);
}

// The changes made during the save stay in the journal, now on the new
// file; undone, the map is as saved and the journal goes.
TEST_F(SaveWhilePainting, ChangesMadeMeanwhileStayUnsavedAndJournalled)
{
    const std::string journal = m_Dir.File("map.journal");
    c_MapDocument document(SaveFixture(), std::make_shared<c_HistoryBudget>());
    document.SetJournal(std::make_unique<c_MapJournal>(journal, c_JournalHead{c_MapSource::NewMap(kSaveSide), "Map"}));
    RedStroke(document);
    c_HeldEncoder held;
    ASSERT_TRUE(document.StartSave(Saved(), held.Encoder()));
    // The first save is still held back here, so the refusal doesn't depend on timing.
    EXPECT_FALSE(document.StartSave(m_Dir.File("second.png"))) << "a second save waits for the first";
    Stroke(document, *wxBLUE, {{50, 4000}, {4000, 50}});
    // This stroke is left open across FinishSave, to show that finishing a save doesn't end it.
    document.StartStroke(TipIn(*wxGREEN), {2000, 2000});
    held.LetGo();
    ASSERT_TRUE(document.FinishSave()->Succeeded());
    EXPECT_TRUE(document.IsStroking()) << "the stroke being drawn goes on";
    document.EndStroke();
    EXPECT_TRUE(document.IsModified());
    // The journal is flushed before it is read back, so that the file holds all changes up to
    // here.
    document.Journal()->Flush();
    const c_RecoveredMap recovered = RecoverJournal(journal);
    ASSERT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
    // The journal's source was a new map; after the save it is the saved file, on which the later
    // strokes are replayed.
    EXPECT_EQ(recovered.head.source.path, Saved());
    EXPECT_TRUE(SameSavedPixels(recovered.image, document.Image()));

    // One undo each for the green and the blue stroke. The red one came before the save and is in
    // the file.
    document.Undo();
    document.Undo();
    EXPECT_FALSE(document.IsModified()) << "undone back to the state the file holds";
    document.Journal()->Flush();
    EXPECT_FALSE(FileExists(journal));
}

TEST_F(SaveWhilePainting, AFailedSaveLeavesTheMapModifiedAndItsJournal)
{
    const std::string journal = m_Dir.File("map.journal");
    // The map has to be plain black here. The journal's source stays a new map, which knows
    // nothing of the fixture's block and band.
    c_MapDocument document(CreateBlackMap(kSaveSide), std::make_shared<c_HistoryBudget>());
    document.SetJournal(std::make_unique<c_MapJournal>(journal, c_JournalHead{c_MapSource::NewMap(kSaveSide), "Map"}));
    RedStroke(document);
    // Starting succeeds although the folder doesn't exist; the failure shows only in the save that
    // FinishSave returns.
    ASSERT_TRUE(document.StartSave(m_Dir.File("no folder/saved.png")));
    const std::unique_ptr<c_MapSave> save = document.FinishSave();
    EXPECT_FALSE(save->Succeeded());
    EXPECT_FALSE(save->Error().empty());
    EXPECT_TRUE(document.IsModified());
    document.Journal()->Flush();
    const c_RecoveredMap recovered = RecoverJournal(journal);
    ASSERT_EQ(recovered.outcome, c_RecoveryOutcome::Recovered) << recovered.error;
    EXPECT_TRUE(recovered.head.source.path.empty());
    EXPECT_TRUE(SameSavedPixels(recovered.image, document.Image()));
}

namespace
{
// Rows of zeros that note any row read after the encoder let it go. The
// second half's first read of its window waits until the first half has
// read its last row, as a helper thread started late would.
class c_CheckedRows : public c_PngRowSource
{
public:
    // With PNG's filter byte a row takes 4096 * 3 + 1 = 12289 bytes, so 32768 bytes reach into
    // three rows. Another width may need another kWindowFirst.
    static constexpr std::size_t kWidth = 4096;
    static constexpr std::size_t kHeight = 512;
    // 32 KiB of stream before the second half are three rows.
    static constexpr std::size_t kWindowFirst = kHeight / 2 - 3;

    std::size_t Width() const override { return kWidth; }
    std::size_t Height() const override { return kHeight; }
    bool HasAlpha() const override { return false; }

    const unsigned char* Row(std::size_t y, unsigned char* scratch) const override
    {
        // The encoder's threads call Row and Done at the same time, so the notes are kept under
        // the lock, and are mutable because Row is const.
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (y == kWindowFirst && !m_WindowRead)
        {
            // Set before waiting, because the wait gives up the lock and the other half must pass
            // row 253 without stopping to reach row 255. The time limit keeps an encoder with
            // another reading order from hanging.
            m_WindowRead = true;
            m_Changed.wait_for(lock, std::chrono::seconds(2), [this] { return m_LastOfFirstHalfRead; });
        }
        m_LastOfFirstHalfRead = m_LastOfFirstHalfRead || y == kHeight / 2 - 1;
        m_Changed.notify_all();
        // Checked after the wait, so a row let go while this read was held up counts as read too
        // late.
        m_ReadAfterLetGo = m_ReadAfterLetGo || m_LetGo[y];
        std::memset(scratch, 0, kWidth * 3);
        return scratch;
    }
    void Done(std::size_t first, std::size_t end) override
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        for (std::size_t y = first; y < end; ++y)
            m_LetGo[y] = true;
    }
    // Reads without the lock, so it is for use once EncodePng has returned.
    bool ReadAfterLetGo() const { return m_ReadAfterLetGo; }

private:
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    mutable bool m_WindowRead = false;
    mutable bool m_LastOfFirstHalfRead = false;
    mutable bool m_ReadAfterLetGo = false;
    std::vector<bool> m_LetGo = std::vector<bool>(kHeight, false);
};
}

TEST_F(SaveWhilePainting, TheEncoderReadsNoRowAfterLettingItGo)
{
    c_CheckedRows rows;
    std::string error;
    ASSERT_TRUE(EncodePng(rows, Saved(), error)) << error;
    EXPECT_FALSE(rows.ReadAfterLetGo());
    // Decoding the file again shows that the rows came out as a whole image of the right size.
    wxImage saved = ReadSaved();
    EXPECT_EQ(saved.GetSize(), wxSize(int(c_CheckedRows::kWidth), int(c_CheckedRows::kHeight)));
}
