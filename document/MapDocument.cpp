/*
 * Changes the pixels of a map and keeps history, journal and listeners in step with them. A change
 * ends the open stroke, gives notice through BeforeWriting or a relative of it, writes the image
 * and hands its undo step to Commit, which adds it to the history, journals it and tells the
 * listeners, in that order. A stroke is announced piece by piece as it is painted, but reaches
 * history and journal only in EndStroke. A change without a step still stands, at the cost of the
 * history.
 */
#include "document/MapDocument.h"

#include "document/FillUndoStep.h"
#include "document/HistoryBudget.h"
#include "document/RecolourUndoStep.h"
#include "document/RunRecorder.h"
#include "raster/FillBlackPixels.h"
#include "raster/PackedColour.h"
#include "raster/ReplaceColour.h"
#include "raster/RgbPixel.h"

#include <cstring>

c_MapDocument::c_MapDocument(wxImage image, std::shared_ptr<c_HistoryBudget> budget)
    : m_Image(std::move(image)), m_History(std::move(budget))
{
}

c_MapDocument::~c_MapDocument() = default;

// An erasing stroke paints black, which the brush itself never paints.
void c_MapDocument::OpenStroke(const c_BrushTip& tip, c_StrokePaint paint, bool joins)
{
    EndStroke();
    m_Stroke = StartChange();
    m_StrokeJoins = joins;
    const std::uint32_t colour = paint == c_StrokePaint::Erase ? kPackedBlack : PackedColourOf(tip.Colour());
    m_StrokeRgb[0] = RedOf(colour);
    m_StrokeRgb[1] = GreenOf(colour);
    m_StrokeRgb[2] = BlueOf(colour);
    // False for a black brush that is not erasing: the stroke opens, but PaintLine then does
    // nothing.
    m_StrokePaints = paint == c_StrokePaint::Erase || colour != kPackedBlack;
}

c_PixelRect c_MapDocument::StartStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint)
{
    OpenStroke(tip, paint, true);
    m_LastStamp = pixel;
    // A line from a pixel to itself is a single stamp.
    return PaintLine(tip, pixel, pixel, true);
}

// Joins this pixel by a line to the last stamp that reached the map, whichever stroke made it.
// Before the first such stamp it is a plain start.
c_PixelRect c_MapDocument::StartLineStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint)
{
    if (!m_LastStamped)
        return StartStroke(tip, pixel, paint);
    const c_PixelPoint from = *m_LastStamped;
    OpenStroke(tip, paint, true);
    m_LastStamp = pixel;
    return PaintLine(tip, from, pixel, true);
}

c_PixelRect c_MapDocument::ContinueStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint)
{
    if (!m_Stroke || !m_StrokeJoins)
        return StampAlone(tip, pixel, paint);
    const c_PixelPoint from = m_LastStamp;
    // Moves on even when the pixel is outside the map, so that a stroke coming back in follows its
    // real path. m_LastStamped, in contrast, changes only when a shape reaches the map.
    m_LastStamp = pixel;
    // The start is left out because the call before has already stamped it.
    return PaintLine(tip, from, pixel, false);
}

// Opens a stroke only when there is none, so lone stamps up to the next EndStroke share one undo
// step. They keep the colour of the call that opened it, since only OpenStroke sets it.
c_PixelRect c_MapDocument::StampAlone(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint)
{
    if (!m_Stroke)
        OpenStroke(tip, paint, false);
    return PaintLine(tip, pixel, pixel, true);
}

c_PixelRect c_MapDocument::PaintLine(const c_BrushTip& tip, c_PixelPoint from, c_PixelPoint to, bool withFrom)
{
    if (!m_Image.IsOk() || !m_StrokePaints)
        return {};
    const c_RowSpans spans = tip.SweepShape(from, to, withFrom, m_Image.GetWidth(), m_Image.GetHeight());
    if (spans.empty())
        return {};
    m_LastStamped = to;
    // The recorder must see the pixels before they are painted, or undo would bring back the new
    // ones.
    m_Stroke->Touch(m_Image, spans);
    const c_PixelRect changed = PaintRowSpans(m_Image, spans, m_StrokeRgb, m_Paintable);
    // Grows one rectangle around all changes of the stroke; while it is empty, the stroke counts
    // as no change.
    m_StrokeChanged = m_StrokeChanged.Union(changed);
    if (!changed.IsEmpty())
        Announce({changed});
    return changed;
}

c_ChangeOutcome c_MapDocument::EndStroke()
{
    if (!m_Stroke)
        return c_ChangeOutcome::Unchanged;
    const c_PixelRect changed = m_StrokeChanged;
    // Cleared before Commit, because JournalStep asks IsModified, which would take the finished
    // stroke for a change still open.
    m_StrokeChanged = {};
    // Moving the recorder out closes the stroke, so a further EndStroke finds nothing to do.
    std::unique_ptr<c_TileRecorder> stroke = std::move(m_Stroke);
    if (changed.IsEmpty())
        return c_ChangeOutcome::Unchanged;
    std::unique_ptr<c_UndoStep> step = stroke->TakeStep(changed);
    stroke.reset();
    // Its pixels were announced as they were painted.
    return Commit(std::move(step), changed, {});
}

c_ChangeOutcome c_MapDocument::FloodFill(const unsigned char* rgb, const ProgressCallback& progress,
                                         std::shared_ptr<const c_PixelMask>* filled)
{
    EndStroke();
    // This fill replaces black only, so there is nothing to do when black is protected.
    if (!m_Paintable.Allows(kPackedBlack))
        return c_ChangeOutcome::Unchanged;
    const unsigned char black[kRgbChannels] = {0, 0, 0};
    BeforeRecolouring(black);
    auto mask = std::make_shared<c_PixelMask>();
    FillBlackPixels(m_Image, rgb[0], rgb[1], rgb[2], progress, mask.get());
    // The caller gets the mask even when no pixel was filled, but not after the early return
    // above.
    if (filled != nullptr)
        *filled = mask;
    if (mask->IsClear())
        return c_ChangeOutcome::Unchanged;
    // The whole map stands for the bounds; the mask tells which pixels in it were filled.
    const c_PixelRect whole{0, 0, m_Image.GetWidth(), m_Image.GetHeight()};
    return Commit(std::make_unique<c_FillUndoStep>(mask, black, rgb, whole), whole, {whole, mask});
}

// A region of a protected colour is left alone.
bool c_MapDocument::FillableSeed(c_PixelPoint seed, const unsigned char* rgb, unsigned char* before) const
{
    // Black is refused as a fill colour, and a seed outside the map has no colour to replace.
    if (!m_Image.IsOk() || IsBlackPixel(rgb) || seed.x < 0 || seed.y < 0 || seed.x >= m_Image.GetWidth()
        || seed.y >= m_Image.GetHeight())
        return false;
    // Pixels lie row by row, three bytes each: in a map 100 wide, seed (5, 2) begins at byte 615.
    std::memcpy(before, m_Image.GetData() + (std::size_t(seed.y) * m_Image.GetWidth() + seed.x) * kRgbChannels,
                kRgbChannels);
    // Filling with the colour already there would record a step that changes nothing.
    return std::memcmp(before, rgb, kRgbChannels) != 0 && m_Paintable.Allows(before);
}

c_RecolourResult c_MapDocument::FillSpans(const c_RowSpans& spans, const unsigned char* rgb)
{
    EndStroke();
    // The spans are known beforehand, so notice is given for them alone and not for the whole map.
    BeforeWriting(spans);
    const std::uint32_t colour = PackColour(rgb[0], rgb[1], rgb[2]);
    return RecolourAnnounced([&](wxImage& image, const RecordAllowance& allowance) {
        return RecolourSpans(image, spans, colour, m_Paintable, allowance);
    });
}

// The runs are recorded as the fill goes and made a mask once it is done.
c_ChangeOutcome c_MapDocument::BucketFill(c_PixelPoint seed, const unsigned char* rgb, c_PixelRect& changed)
{
    EndStroke();
    changed = {};
    unsigned char before[kRgbChannels];
    if (!FillableSeed(seed, rgb, before))
        return c_ChangeOutcome::Unchanged;
    c_PixelMask filled;
    {
        // The step takes its own share of the budget once the runs are gone.
        c_RunRecorder runs(m_History.Budget());
        // How far the region goes is not known beforehand, so each run gives notice as a rectangle
        // one row high.
        changed = FillRegion(m_Image, seed, rgb, [&](const c_RowRun& run) {
            BeforeWriting(c_PixelRect{int(run.x), int(run.y), int(run.length), 1});
            runs.Add(run);
        });
        // The pixels are filled by now, so the fill stands, and the null step makes Commit clear
        // the history.
        if (runs.Overflowed())
            return Commit(nullptr, changed, {changed});
        filled = MaskOfRuns(runs.Runs(), m_Image.GetWidth(), m_Image.GetHeight());
    }
    auto mask = std::make_shared<const c_PixelMask>(std::move(filled));
    return Commit(std::make_unique<c_FillUndoStep>(mask, before, rgb, changed), changed, {changed, mask});
}

c_ChangeOutcome c_MapDocument::ReplaceColour(c_PixelPoint seed, const unsigned char* rgb, c_PixelRect& changed)
{
    EndStroke();
    changed = {};
    unsigned char before[kRgbChannels];
    if (!FillableSeed(seed, rgb, before))
        return c_ChangeOutcome::Unchanged;
    BeforeRecolouring(before);
    c_PixelMask replaced;
    ::ReplaceColour(m_Image, before, rgb, {}, &replaced);
    // The extent is not measured, so the whole map is given. The seed has the old colour, so there
    // is at least one pixel to commit.
    changed = {0, 0, m_Image.GetWidth(), m_Image.GetHeight()};
    auto mask = std::make_shared<const c_PixelMask>(std::move(replaced));
    return Commit(std::make_unique<c_FillUndoStep>(mask, before, rgb, changed), changed, {changed, mask});
}

// Takes a step whose change is already in the image: nothing is painted here, only recorded and
// announced.
c_ChangeOutcome c_MapDocument::AddStep(std::unique_ptr<c_UndoStep> step)
{
    EndStroke();
    if (!step)
        return c_ChangeOutcome::Unchanged;
    // Read before the move below, which leaves step null.
    const c_PixelRect bounds = step->Bounds();
    return Commit(std::move(step), bounds, {bounds});
}

c_ChangeOutcome c_MapDocument::Commit(std::unique_ptr<c_UndoStep> step, const c_PixelRect& bounds,
                                      c_DocumentChange change)
{
    if (!step)
        return CommitUnkept(bounds, std::move(change));
    // Add takes the step over and may not keep it, so what the journal needs from it is gathered
    // first.
    c_JournalEntry entry = JournalEntryOf(step.get(), false);
    const bool kept = m_History.Add(std::move(step));
    // Follows Add, since JournalStep asks whether the map is modified and the answer has to
    // include this step.
    JournalStep(std::move(entry));
    change.historyCleared = !kept;
    Announce(change);
    return kept ? c_ChangeOutcome::Recorded : c_ChangeOutcome::HistoryCleared;
}

// Its record is gone, its bounds are still known: the journal reads them
// from the map, so that recovery replays what the map really holds.
c_ChangeOutcome c_MapDocument::CommitUnkept(const c_PixelRect& bounds, c_DocumentChange change)
{
    // Older steps cannot be undone across a change that has no record, so they go too.
    m_History.Forget();
    c_JournalEntry entry;
    if (m_Journal)
        AddRectToArea(entry.area, bounds, m_Image.GetWidth(), m_Image.GetHeight());
    JournalStep(std::move(entry));
    change.historyCleared = true;
    Announce(change);
    return c_ChangeOutcome::HistoryCleared;
}

void c_MapDocument::Announce(const c_DocumentChange& change) const
{
    for (const DocumentListener& listener : m_Listeners)
        listener(change);
}

// A fill's colours are known without reading the whole map after it, and
// are worked out on the journal's thread.
c_MapDocument::c_JournalEntry c_MapDocument::JournalEntryOf(const c_UndoStep* step, bool undone) const
{
    c_JournalEntry entry;
    if (!m_Journal || step == nullptr)
        return entry;
    // A fill step reports its colours as opaque, which need not hold for a map with alpha; such a
    // map has its pixels read instead.
    if (!m_Image.HasAlpha())
        entry.coloursLeft = step->ColoursLeftBy(undone);
    // Also reached when the step offers no function for its colours.
    if (!entry.coloursLeft)
        step->AddArea(entry.area, m_Image.GetWidth(), m_Image.GetHeight());
    return entry;
}

void c_MapDocument::JournalStep(c_JournalEntry entry)
{
    if (!m_Journal)
        return;
    // Undoing back to the saved state leaves nothing to recover, so the journal is emptied instead
    // of extended.
    if (!IsModified())
        m_Journal->Clear();
    else if (entry.coloursLeft)
        m_Journal->RecordColoursLeft(std::move(entry.coloursLeft));
    else
        m_Journal->RecordStep(m_Image, entry.area);
}

c_RecolourResult c_MapDocument::Recolour(const ColourMapping& mapping)
{
    return Recolour([&mapping](wxImage& image, const RecordAllowance& allowance) {
        return RecolourPixels(image, mapping, allowance);
    });
}

// What a recolouring will change is known only once it has: a save in
// progress keeps every tile it still needs.
c_RecolourResult c_MapDocument::Recolour(const RecolourWork& work)
{
    EndStroke();
    BeforeWriting(c_PixelRect{0, 0, m_Image.GetWidth(), m_Image.GetHeight()});
    return RecolourAnnounced(work);
}

c_RecolourResult c_MapDocument::RecolourAnnounced(const RecolourWork& work)
{
    // Nothing else runs on this thread while the record grows, so the two
    // working threads are the budget's only users; they ask it in turn.
    c_HistoryBudget& budget = m_History.Budget();
    c_Recolouring recolouring = work(m_Image, [&budget](std::size_t bytes) { return budget.Reserve(bytes); });
    // Given back before Commit, because the history counts the kept step itself and the same bytes
    // would otherwise be counted twice.
    budget.Release(recolouring.granted);
    c_RecolourResult result{c_ChangeOutcome::Unchanged, recolouring.pixels, recolouring.bounds};
    if (result.pixels == 0)
        return result;
    std::unique_ptr<c_UndoStep> step;
    // The result has its pixel count and bounds by now, so the record can be moved away. Without a
    // record the step stays null and the history is cleared.
    if (recolouring.recorded)
        step = std::make_unique<c_RecolourUndoStep>(std::move(recolouring));
    result.outcome = Commit(std::move(step), result.bounds, {result.bounds});
    return result;
}

std::unique_ptr<c_TileRecorder> c_MapDocument::StartChange()
{
    EndStroke();
    // The recorder can give notice to BeforeWriting itself through this function. It captures
    // this, so the recorder must not outlive the document.
    return std::make_unique<c_TileRecorder>(m_Image, m_History.Budget(),
                                            [this](const c_PixelRect& area) { BeforeWriting(area); });
}

// Completes what StartChange began: the caller paints in between and passes the bounds of what
// changed. With empty bounds the recorder is simply dropped.
c_ChangeOutcome c_MapDocument::FinishChange(std::unique_ptr<c_TileRecorder> change, const c_PixelRect& changed)
{
    if (changed.IsEmpty())
        return c_ChangeOutcome::Unchanged;
    std::unique_ptr<c_UndoStep> step = change->TakeStep(changed);
    change.reset();
    return Commit(std::move(step), changed, {changed});
}

bool c_MapDocument::CanUndo() const
{
    // A stroke in progress counts, because Undo ends it first and so makes it the newest step.
    return m_History.CanUndo() || !m_StrokeChanged.IsEmpty();
}

bool c_MapDocument::CanRedo() const
{
    // Redo would first commit the open stroke as a new change, so none is offered once that stroke
    // has painted.
    return m_History.CanRedo() && m_StrokeChanged.IsEmpty();
}

// The step's area is taken before it runs: the budget may drop the step
// as it runs.
c_PixelRect c_MapDocument::Undo()
{
    EndStroke();
    c_JournalEntry entry = JournalEntryOf(m_History.StepToUndo(), true);
    // Has to come before the history writes the old pixels back into the image.
    BeforeWritingStep(m_History.StepToUndo());
    const c_PixelRect changed = m_History.Undo(m_Image);
    // Empty when nothing was undone; the journal and the listeners then hear nothing.
    if (!changed.IsEmpty())
    {
        JournalStep(std::move(entry));
        Announce({changed});
    }
    return changed;
}

c_PixelRect c_MapDocument::Redo()
{
    EndStroke();
    // False asks for the colours that the step leaves when it is done again.
    c_JournalEntry entry = JournalEntryOf(m_History.StepToRedo(), false);
    BeforeWritingStep(m_History.StepToRedo());
    const c_PixelRect changed = m_History.Redo(m_Image);
    if (!changed.IsEmpty())
    {
        JournalStep(std::move(entry));
        Announce({changed});
    }
    return changed;
}

bool c_MapDocument::IsModified() const
{
    return m_History.IsModified() || !m_StrokeChanged.IsEmpty();
}

void c_MapDocument::MarkSaved(const std::optional<c_MapSource>& savedAs)
{
    // Ended first, so that the stroke belongs to the state marked as saved.
    EndStroke();
    m_History.MarkSaved();
    // With a source the journal is told what the map was saved as; without one it is only emptied.
    if (m_Journal && savedAs)
        m_Journal->Saved(*savedAs);
    else if (m_Journal)
        m_Journal->Clear();
    // No pixels changed, so the empty change tells listeners of the saved state alone.
    Announce({});
}

void c_MapDocument::MarkUnsaved()
{
    EndStroke();
    // The journal is left as it is, unlike in MarkSaved.
    m_History.MarkUnsaved();
    Announce({});
}
