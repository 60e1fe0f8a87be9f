#pragma once

#include "brushes/BrushTip.h"
#include "brushes/PaintBrush.h"
#include "document/MapDocument.h"
#include "image/CanvasTool.h"
#include "image/MapEditedEvent.h"
#include "image/PointerEvent.h"
#include "image/ToolKind.h"
#include "raster/BrushOutline.h"
#include "raster/DisplayOptions.h"
#include "raster/PixelRect.h"
#include "raster/Recolouring.h"
#include "raster/ReducedViews.h"
#include "raster/ZoomLevel.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/vscroll.h>

#include <functional>
#include <memory>
#include <optional>

// The drawing surface of one map window. It owns the map's document, shows
// it at a zoom level (magnified by a whole number, or reduced by blocks),
// scrolled by whole cells (image pixels, or blocks below 1), and hands
// clicks and drags to the chosen tool, which paints with the canvas's own
// copy of the paint brush and its colour. A click with Ctrl held picks a
// colour whatever the tool. Over the map it outlines what a click with the
// brush would paint.
//
// Its work is split by job: Canvas.cpp (the document's commands and the
// mouse), CanvasDrawing.cpp, CanvasScrolling.cpp, CanvasPointer.cpp and
// CanvasOutline.cpp.
class c_Canvas : public wxHVScrolledWindow
{
public:
    // A new, all-black map of side by side pixels. Its undo history takes
    // its memory from budget.
    c_Canvas(wxWindow* parent, int side, std::shared_ptr<c_HistoryBudget> budget);
    // A map that has already been read from its file.
    c_Canvas(wxWindow* parent, const wxImage& image, std::shared_ptr<c_HistoryBudget> budget);
    ~c_Canvas() override;

    void SetPaintColour(wxColour colour);
    void SetPaintBrush(c_PaintBrush brush);

    c_ToolKind GetTool() const { return m_ToolKind; }
    // Ends any stroke of the tool chosen before.
    void SetTool(c_ToolKind kind);

    // The magnification: 1 at any level below 1.
    int GetZoom() const { return m_Level.Magnification(); }
    // Keeps the first image pixel in view; sends EVT_MAP_ZOOMED.
    void SetZoom(int zoom);
    const c_ZoomLevel& GetZoomLevel() const { return m_Level; }
    void SetZoomLevel(const c_ZoomLevel& level);
    // The same, keeping the image pixel under a client position under it.
    void ZoomAround(const c_ZoomLevel& level, const wxPoint& clientPosition);
    // Zoom In and Zoom Out keep the middle of the view.
    void ZoomIn();
    void ZoomOut();
    // The largest level that shows the whole map, from its corner.
    void ShowWholeMap();

    // Whether the brush outline follows the pointer (only while the brush
    // is the tool).
    void ShowBrushOutline(bool show);
    // Where it is drawn now, in view pixels; empty while hidden.
    const c_BrushOutline& GetBrushOutline() const { return m_Outline; }
    // The pointer has gone where the canvas cannot follow it (e.g. into a
    // menu, which takes the pointer without telling the canvas it left).
    void PointerGone();

    wxImage& GetImage() { return m_Document.Image(); }
    const wxImage& GetImage() const { return m_Document.Image(); }
    c_MapDocument& GetDocument() { return m_Document; }
    const c_MapDocument& GetDocument() const { return m_Document; }

    // The canvas hears of every change of its document, whatever made it:
    // it repaints what changed and sends EVT_MAP_EDITED.
    void Undo();
    void Redo();
    void FloodFill(const ProgressCallback& progress);
    // Gives each pixel the colour the mapping names as one step; returns
    // how many pixels changed.
    std::uint64_t Recolour(const ColourMapping& mapping);
    // The same for a recolouring worked out by other means.
    std::uint64_t Recolour(const RecolourWork& work);
    // Ends any stroke; see c_MapDocument::MarkSaved.
    void MarkSaved(const std::optional<c_MapSource>& savedAs = std::nullopt);
    // Ends any stroke; see c_MapDocument::StartSave.
    bool StartSave(const std::string& path);
    // Red, green and blue of the paint colour; black until one is set.
    wxColour GetPaintColour() const;
    const c_BrushTip& GetBrushTip() const { return m_Brush; }

    // Hands a key to the tool (Enter, Backspace, Escape for a polygon):
    // true when it took it.
    bool ToolKey(int keyCode);
    // The view moves by a tenth of its size in whole cells (dx, dy of -1,
    // 0 or 1), or to the map's top-left corner.
    void MoveViewByTenth(int dx, int dy);
    void ShowTopLeft();
    // The brush as chosen, before turning and colouring.
    const c_PaintBrush& GetPaintBrush() const { return m_Brush.Selected(); }
    // Called on each part of the view as it is drawn, after the map (a
    // comparison dims what did not change there): view holds area, with map
    // cell (firstColumn, firstRow) at the view's top-left corner. It only
    // draws: the map is never touched. None by default.
    using ViewShading = std::function<void(wxImage& view, const wxRect& area, int firstColumn, int firstRow,
                                           const c_ZoomLevel& zoom)>;
    void SetViewShading(ViewShading shading);

    // Redraws the part of the view that shows these image pixels.
    void RefreshImageRect(const c_PixelRect& rect);
    // Every change of the map ends in a request to redraw: it also drops the
    // view kept from the last whole drawing.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // The image pixels the view shows, whole or in part.
    c_PixelRect VisibleImageRect() const;
    // Scrolls so that the image pixel is in the middle of the view, as far
    // as scrolling allows.
    void CentreOn(const wxPoint& pixel);
    // The same, and again if the view changes size before it is next drawn.
    void CentreOnAfterLayout(const wxPoint& pixel);

    // Client position to image pixel, by whole zoomed pixels; below 1, the
    // middle of the block there (kept within the map).
    wxPoint ImagePixelAt(const wxPoint& clientPosition) const;

    // Tells the map window where the pointer is and whether it is on the
    // map, again: what it shows of the pixel there may have changed.
    void SendPointer();
    // An outline shown while the view scrolls moves with the map: the whole
    // view is drawn again instead.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    // How the view shows the map beyond its own colours: a reference
    // picture, the biomes' display (CanvasDisplay.cpp). Never a change of
    // the map.
    const c_DisplayOptions& GetDisplayOptions() const { return m_Display; }
    void SetDisplayOptions(const c_DisplayOptions& options);
    // The map pixel under the pointer, while the pointer is over the map.
    std::optional<c_PixelPoint> PixelUnderPointer() const;

protected:
    wxCoord OnGetRowHeight(size_t row) const override;
    wxCoord OnGetColumnWidth(size_t column) const override;

private:
    // What a whole drawing of the view shows, map pixels aside.
    struct c_ViewKey
    {
        wxPosition first;
        c_ZoomLevel zoom;
        wxSize size;
        wxColour background;
        bool operator==(const c_ViewKey& other) const
        {
            return first == other.first && zoom == other.zoom && size == other.size
                && background == other.background;
        }
    };

    void Init();
    c_ViewKey CurrentViewKey() const;
    c_ViewCells ViewCellsOf(const c_ViewKey& key) const;
    void OnDraw(wxDC& dc, const wxRect& area);
    wxImage RenderArea(const c_ViewKey& key, const wxRect& area);
    // Draws what changed since into the kept view.
    void UpdateKeptView(const c_ViewKey& key);
    void DrawOutline(wxDC& dc) const;
    // Asks for part of the view to be drawn again from the kept view.
    void RefreshView(const c_PixelRect& viewArea);
    // The view's top-left cell.
    c_PixelPoint FirstCell() const;
    void ApplyLevel(const c_ZoomLevel& level, c_PixelPoint firstCell);
    void MoveOutline(const wxPoint& clientPosition, bool onCanvas);
    // Works the outline out again for the pointer, the brush and the view.
    void UpdateOutline();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    // Dragging with Space held moves the view (the hand); each returns
    // whether the hand has the drag.
    bool StartHandDrag(const wxPoint& position);
    bool ContinueHandDrag(const wxPoint& position);
    void EndHandDrag();
    void OnMotion(wxMouseEvent& event);
    void OnButtonUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void ShowPointer(c_PixelPoint pixel, bool onCanvas);
    // The pointer is where it was on the canvas: the view may have moved
    // under it.
    void FollowStillPointer();
    // Asks the map window to take the pixel's colour as the paint colour.
    void SendPick(c_PixelPoint pixel);
    void ShowToolCursor();
    // The tool that the left button went down with, while it is held.
    c_CanvasTool& ActiveTool() const;
    void OnMouseWheel(wxMouseEvent& event);
    c_PixelPoint PixelUnder(const wxPoint& clientPosition) const;
    // Repaints what changed and tells the map window.
    void OnDocumentChanged(const c_DocumentChange& change);
    void EndStroke();
    // A command that changes the map while a button is held ends the stroke
    // there; the rest of that drag paints nothing.
    void InterruptStroke();
    // Sends EVT_MAP_VIEW_MOVED when the view shows another part of the map.
    void NoteViewMoves();

    c_ZoomLevel m_Level;
    c_ReducedViews m_Reduced;
    int m_ImageWidth = 0;
    int m_ImageHeight = 0;
    wxColour m_Colour;
    c_BrushTip m_Brush;
    c_MapDocument m_Document;
    std::unique_ptr<c_CanvasTool> m_Tools[kToolKindCount];
    c_ToolKind m_ToolKind = c_ToolKind::PaintBrush;
    c_CanvasTool* m_Tool = nullptr;
    // The left button went down here and is held: motions join stamps.
    bool m_LeftStroke = false;
    // A command interrupted the drag: motions paint again once no button
    // is held.
    bool m_DragInterrupted = false;
    // What the left button went down with: the chosen tool, or a pick.
    c_CanvasTool* m_PressTool = nullptr;
    // The hand's drag: where it took hold and the first cell then.
    bool m_HandDrag = false;
    wxPoint m_HandStart;
    c_PixelPoint m_HandFirstCell;
    // What the map window last heard about the pointer.
    c_PixelPoint m_PointerPixel;
    bool m_PointerOnMap = false;
    // Where the pointer last was on the canvas, while it is.
    wxPoint m_PointerPosition;
    bool m_PointerOnCanvas = false;
    // The part of the map in view when the map window last heard of it.
    c_PixelRect m_ViewRect;
    // To be centred again when the view changes size before it is drawn.
    std::optional<wxPoint> m_CentreAfterLayout;
    // The last whole view drawn, while the map and the view are unchanged:
    // the toolkit asks for the same view again and again while a window is
    // laid out or uncovered, and rendering it at zoom 8 costs tens of ms.
    wxBitmap m_LastView;
    c_ViewKey m_LastViewKey;
    // The part of the kept view whose map pixels changed since it was drawn.
    wxRect m_StaleView;
    ViewShading m_Shading;
    bool m_OutlineWanted = true;
    bool m_OutlineOnCanvas = false;
    wxPoint m_OutlinePosition;
    c_BrushOutline m_Outline;
    c_DisplayOptions m_Display;

    wxDECLARE_EVENT_TABLE();
};
