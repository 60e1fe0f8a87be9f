#pragma once

#include "document/DocumentChange.h"
#include "document/MapHistory.h"
#include "document/MapJournal.h"
#include "document/MapSave.h"
#include "document/TileRecorder.h"
#include "brushes/BrushTip.h"
#include "raster/PixelMask.h"
#include "raster/PixelPoint.h"
#include "base/Progress.h"
#include "raster/Recolouring.h"

#include <wx/image.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What became of a change: it changed no pixel (no step), it is the step
// to undo now, or it was too large to keep and the map's history is gone.
enum class c_ChangeOutcome
{
    Unchanged,
    Recorded,
    HistoryCleared
};

// What a stroke paints: the brush's colour, or Unpainted (black) with the
// brush's shape.
enum class c_StrokePaint
{
    Colour,
    Erase
};

// What a recolouring of the whole map changed.
struct c_RecolourResult
{
    c_ChangeOutcome outcome = c_ChangeOutcome::Unchanged;
    std::uint64_t pixels = 0;
    c_PixelRect bounds;
};

// One open map: its pixels, its undo history and the stroke being painted.
//
// Every change of the pixels goes through here, through one door that
// records it in the history, journals it and announces it to the
// listeners: strokes through StartStroke / ContinueStroke / StampAlone and
// EndStroke, the fills through FloodFill, BucketFill and ReplaceColour,
// recolourings through Recolour. Any other command that changes pixels:
//
//     std::unique_ptr<c_TileRecorder> change = document.StartChange();
//     change->Touch(document.Image(), area);   // before writing into area,
//     ... write the pixels of area ...         // as often as needed
//     document.FinishChange(std::move(change), changedBounds);
//
// changedBounds covers the pixels that really changed (empty: none, and no
// step is made). A command with an undo record of its own adds it as a
// c_UndoStep after changing the pixels: document.AddStep(std::move(step)),
// having called document.BeforeWriting(area) before each write.
// Undo and Redo return the area to repaint; CanUndo and CanRedo tell
// whether there is a step; IsModified compares the pixels' state with the
// one last marked saved.
//
// Listeners hear of the stamps of an open stroke as they are painted, of
// every finished step (undo and redo included) and of marking saved or
// unsaved. With a recovery journal attached, every finished step is
// journalled as the pixels of its area after it, and the journal is
// cleared whenever the map is as last saved again.
//
// A save runs beside the painting (StartSave): every write above first lets
// it keep what it still needs of the pixels, so the file gets the map as it
// was when the save began.
class c_MapDocument
{
public:
    c_MapDocument(wxImage image, std::shared_ptr<c_HistoryBudget> budget);
    ~c_MapDocument();

    wxImage& Image() { return m_Image; }
    const wxImage& Image() const { return m_Image; }

    // A stroke from button-down to button-up is one step. StartStroke
    // stamps at the pixel; ContinueStroke stamps at every pixel of the line
    // from the previous stamp to the new pixel; StampAlone stamps only at
    // the pixel, joining nothing, and opens a stroke when none is open.
    // Each returns where pixels changed.
    c_PixelRect StartStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint = c_StrokePaint::Colour);
    c_PixelRect ContinueStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint = c_StrokePaint::Colour);
    c_PixelRect StampAlone(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint = c_StrokePaint::Colour);
    // Starts a stroke with a straight line from the last pixel stamped on
    // this map to the pixel, stamping at every pixel between; a plain
    // StartStroke when nothing was stamped yet.
    c_PixelRect StartLineStroke(const c_BrushTip& tip, c_PixelPoint pixel, c_StrokePaint paint = c_StrokePaint::Colour);
    // The pixel last stamped on this map, by any stroke.
    const std::optional<c_PixelPoint>& LastStamp() const { return m_LastStamped; }
    bool IsStroking() const { return m_Stroke != nullptr; }
    c_ChangeOutcome EndStroke();

    // Gives every black pixel the colour. Ends any stroke first. filled,
    // when given, takes the pixels it filled (none when it changed nothing).
    c_ChangeOutcome FloodFill(const unsigned char* rgb, const ProgressCallback& progress = {},
                              std::shared_ptr<const c_PixelMask>* filled = nullptr);

    // Gives each pixel the colour the mapping names (see RecolourPixels)
    // as one step. Ends any stroke first.
    c_RecolourResult Recolour(const ColourMapping& mapping);
    // The same for a recolouring worked out by its own rule.
    c_RecolourResult Recolour(const RecolourWork& work);
    // Give the colour to the pixels of the seed's red, green and blue: those
    // joined to it through their four sides, or all of the map. Black
    // paints nothing, as with the brush. Each ends any stroke first and
    // sets changed to the bounds of what it painted.
    c_ChangeOutcome BucketFill(c_PixelPoint seed, const unsigned char* rgb, c_PixelRect& changed);
    c_ChangeOutcome ReplaceColour(c_PixelPoint seed, const unsigned char* rgb, c_PixelRect& changed);
    // Gives the colour to the pixels of the spans (a shape's, in row order)
    // as one step recorded as runs. Ends any stroke first.
    c_RecolourResult FillSpans(const c_RowSpans& spans, const unsigned char* rgb);

    // The colours that painting may change from now on (strokes, fills,
    // shapes); empty: every colour. Pixels of other colours are protected.
    void SetPaintableColours(c_PaintableColours colours) { m_Paintable = std::move(colours); }
    const c_PaintableColours& PaintableColours() const { return m_Paintable; }

    // Ends any stroke first.
    std::unique_ptr<c_TileRecorder> StartChange();
    c_ChangeOutcome FinishChange(std::unique_ptr<c_TileRecorder> change, const c_PixelRect& changed);

    // A change already made, with its own way back. Ends any stroke first.
    c_ChangeOutcome AddStep(std::unique_ptr<c_UndoStep> step);

    bool CanUndo() const;
    bool CanRedo() const;
    // Each ends any stroke first.
    c_PixelRect Undo();
    c_PixelRect Redo();

    bool IsModified() const;

    // Writes the map to the file at path in the background, as it is now
    // (through the encoder, when one is given); ends any stroke first.
    // False, doing nothing, while an earlier save has not been finished.
    bool StartSave(const std::string& path, MapEncoder encoder = {});
    // The save begun last until it is finished; null when there is none.
    const c_MapSave* RunningSave() const { return m_Save.get(); }
    // Waits for the save to end and finishes it, returning it (null when
    // there was none): once its file is complete, the state the file holds
    // is the saved one (changes made since keep the map modified) and the
    // journal takes the file as the map's source, with those changes.
    std::unique_ptr<c_MapSave> FinishSave();
    // Announces a write into the pixels of area, for a save in progress.
    void BeforeWriting(const c_PixelRect& area);

    // The map as it is now was saved; as the file savedAs, when given,
    // which the journal takes as the map's source from then on.
    void MarkSaved(const std::optional<c_MapSource>& savedAs = std::nullopt);
    // A map rebuilt from a journal: modified, though nothing can be undone.
    void MarkUnsaved();

    // Called after each change, in the order added, for the document's life.
    void Listen(DocumentListener listener) { m_Listeners.push_back(std::move(listener)); }

    void SetJournal(std::unique_ptr<c_MapJournal> journal) { m_Journal = std::move(journal); }
    c_MapJournal* Journal() const { return m_Journal.get(); }

    const c_MapHistory& History() const { return m_History; }

private:
    // What the journal is told of a step: the colours it left where the
    // step knows them, else its area, read from the map once it has run.
    struct c_JournalEntry
    {
        c_PixelArea area;
        c_UndoStep::ColoursLeft coloursLeft;
    };
    c_JournalEntry JournalEntryOf(const c_UndoStep* step, bool undone) const;
    void JournalStep(c_JournalEntry entry);
    // The one door of a finished change: its step (null when it was too
    // large to keep) goes into the history, the change into the journal,
    // and the listeners hear of it.
    c_ChangeOutcome Commit(std::unique_ptr<c_UndoStep> step, const c_PixelRect& bounds, c_DocumentChange change);
    // A change already made that cannot be undone: the history is
    // forgotten, the journal takes the pixels of its bounds.
    c_ChangeOutcome CommitUnkept(const c_PixelRect& bounds, c_DocumentChange change);
    void Announce(const c_DocumentChange& change) const;
    void OpenStroke(const c_BrushTip& tip, c_StrokePaint paint, bool joins);
    c_PixelRect PaintLine(const c_BrushTip& tip, c_PixelPoint from, c_PixelPoint to, bool withFrom);
    void BeforeWriting(const c_RowSpans& spans);
    void BeforeWritingStep(const c_UndoStep* step);
    void BeforeRecolouring(const unsigned char* rgb);
    c_RecolourResult RecolourAnnounced(const RecolourWork& work);
    // The file of a finished save holds the map as it was at its start.
    void MarkSavedBy(const c_MapSave& save);
    // The seed's red, green and blue, when it is on the map and a fill in
    // the colour could change it.
    bool FillableSeed(c_PixelPoint seed, const unsigned char* rgb, unsigned char* before) const;

    wxImage m_Image;
    c_MapHistory m_History;
    std::unique_ptr<c_TileRecorder> m_Stroke;
    c_PixelRect m_StrokeChanged;
    c_PixelPoint m_LastStamp;
    std::optional<c_PixelPoint> m_LastStamped;
    unsigned char m_StrokeRgb[3] = {0, 0, 0};
    // False for a stroke in black that is no eraser's: it paints nothing.
    bool m_StrokePaints = false;
    c_PaintableColours m_Paintable;
    // The open stroke began at a button-down, so its stamps are joined.
    bool m_StrokeJoins = false;
    std::unique_ptr<c_MapJournal> m_Journal;
    std::vector<DocumentListener> m_Listeners;
    // Declared after the image, so that it ends before the image goes.
    std::unique_ptr<c_MapSave> m_Save;
};
