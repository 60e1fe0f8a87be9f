/*
 * Builds the drawing tools and turns mouse events and map commands into calls on them and on the
 * document. A left press fixes the tool for the stroke, motions drag it, and a button release, a
 * motion with no button held or a change of tool ends it. Undo, redo, fills and recolouring first
 * interrupt a stroke in progress. None of them repaints the map: the document reports its change
 * to OnDocumentChanged, which refreshes that area and tells the map window.
 */
#include "image/Canvas.h"

#include "image/FillTools.h"
#include "image/PaintBrushTool.h"
#include "image/PickColourTool.h"
#include "image/ShapeTools.h"
#include "image/ViewMovedEvent.h"

#include "raster/BlackMap.h"

#include <wx/wupdlock.h>

wxDEFINE_EVENT(EVT_MAP_EDITED, c_MapEditedEvent);

wxBEGIN_EVENT_TABLE(c_Canvas, wxHVScrolledWindow)
    EVT_PAINT(c_Canvas::OnPaint)
    EVT_SIZE(c_Canvas::OnSize)
    EVT_ENTER_WINDOW(c_Canvas::OnEnterWindow)
    EVT_LEFT_DOWN(c_Canvas::OnLeftDown)
    EVT_LEFT_DCLICK(c_Canvas::OnLeftDoubleClick)
    EVT_MOTION(c_Canvas::OnMotion)
    EVT_LEFT_UP(c_Canvas::OnButtonUp)
    EVT_MIDDLE_UP(c_Canvas::OnButtonUp)
    EVT_RIGHT_UP(c_Canvas::OnButtonUp)
    EVT_LEAVE_WINDOW(c_Canvas::OnLeaveWindow)
    EVT_MOUSEWHEEL(c_Canvas::OnMouseWheel)
wxEND_EVENT_TABLE()

c_Canvas::c_Canvas(wxWindow* parent, int side, std::shared_ptr<c_HistoryBudget> budget)
    : wxHVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_Document(CreateBlackMap(side), std::move(budget))
{
    Init();
}

c_Canvas::c_Canvas(wxWindow* parent, const wxImage& image, std::shared_ptr<c_HistoryBudget> budget)
    : wxHVScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_Document(image, std::move(budget))
{
    Init();
}

c_Canvas::~c_Canvas() = default;

void c_Canvas::Init()
{
    const wxImage& image = m_Document.Image();
    // An image that is not valid counts as 0 by 0, which leaves the view without rows or columns.
    m_ImageWidth = image.IsOk() ? image.GetWidth() : 0;
    m_ImageHeight = image.IsOk() ? image.GetHeight() : 0;
    auto tool = [this](c_ToolKind kind) -> std::unique_ptr<c_CanvasTool>& { return m_Tools[int(kind)]; };
    tool(c_ToolKind::PaintBrush) = std::make_unique<c_PaintBrushTool>(m_Document, m_Brush);
    tool(c_ToolKind::BucketFill) = std::make_unique<c_BucketFillTool>(m_Document, m_Brush);
    tool(c_ToolKind::ReplaceColour) = std::make_unique<c_ReplaceColourTool>(m_Document, m_Brush);
    tool(c_ToolKind::PickColour) = std::make_unique<c_PickColourTool>([this](c_PixelPoint pixel) { SendPick(pixel); });
    tool(c_ToolKind::Eraser) = std::make_unique<c_PaintBrushTool>(m_Document, m_Brush, c_StrokePaint::Erase);
    tool(c_ToolKind::Rectangle) = std::make_unique<c_RectangleTool>(m_Document, m_Brush);
    tool(c_ToolKind::Ellipse) = std::make_unique<c_EllipseTool>(m_Document, m_Brush);
    tool(c_ToolKind::Polygon) = std::make_unique<c_PolygonTool>(m_Document, m_Brush);
    tool(c_ToolKind::Lasso) = std::make_unique<c_LassoTool>(m_Document, m_Brush);
    // m_Tool only points into m_Tools, which owns the tools, so it can be set only once the array
    // is filled.
    m_Tool = tool(m_ToolKind).get();
    m_Document.Listen([this](const c_DocumentChange& change) { OnDocumentChanged(change); });
    SetRowColumnCount(m_ImageHeight, m_ImageWidth);
    // OnPaint draws the whole damaged area itself, so the toolkit must not erase the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

wxColour c_Canvas::GetPaintColour() const
{
    return m_Colour.IsOk() ? m_Colour : *wxBLACK;
}

void c_Canvas::SetPaintColour(wxColour colour)
{
    if (!colour.IsOk())
        return;
    // The colour is kept only when the brush accepts it, so the flood fill, which reads m_Colour,
    // and the brush stay in step.
    if (m_Brush.SetColour(colour))
        m_Colour = colour;
    UpdateOutline();
}

void c_Canvas::SetPaintBrush(c_PaintBrush brush)
{
    m_Brush.SetBrush(brush);
    UpdateOutline();
    // Sent after the brush is set, so a handler that calls GetPaintBrush gets the new one.
    wxCommandEvent event(EVT_MAP_BRUSH_CHANGED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void c_Canvas::SetTool(c_ToolKind kind)
{
    if (kind == m_ToolKind)
        return;
    // Both calls must come before m_Tool moves on: the first releases the tool of the press, which
    // may be the colour picker, and the second drops what the old tool still has pending.
    EndStroke();
    m_Tool->Cancel();
    m_ToolKind = kind;
    m_Tool = m_Tools[int(kind)].get();
    ShowBrushOutline(m_Tool->ShowsBrushOutline());
    ShowToolCursor();
}

c_CanvasTool& c_Canvas::ActiveTool() const
{
    return m_LeftStroke && m_PressTool != nullptr ? *m_PressTool : *m_Tool;
}

void c_Canvas::OnDocumentChanged(const c_DocumentChange& change)
{
    const c_PixelRect& changed = change.changed;
    // The reduced views hear of the change before the redraw is requested, since below zoom 1 the
    // drawing is rendered from them.
    m_Reduced.MapChanged(changed);
    RefreshImageRect(changed);
    c_MapEditedEvent event(EVT_MAP_EDITED, GetId(), changed, change.historyCleared);
    event.SetFilled(change.filled);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
    // The biome under a pointer that stays put may have changed with it.
    if (m_PointerOnMap && changed.Contains(m_PointerPixel.x, m_PointerPixel.y))
        SendPointer();
}

void c_Canvas::EndStroke()
{
    // Looked up before the fields are cleared, or a Ctrl+click would release the chosen tool
    // instead of the picker. This also runs with no stroke held, so Release must accept a call
    // without a Press before it.
    c_CanvasTool& tool = ActiveTool();
    m_LeftStroke = false;
    m_PressTool = nullptr;
    tool.Release();
    UpdateOutline();
}

void c_Canvas::InterruptStroke()
{
    EndStroke();
    // Set after the stroke ends; OnMotion then ignores the drag until a new press, a button
    // release or a motion with no button held clears it.
    m_DragInterrupted = true;
}

// Ctrl, not Alt, picks: many Linux desktops keep Alt+click for moving
// windows.
void c_Canvas::OnLeftDown(wxMouseEvent& event)
{
    m_DragInterrupted = false;
    // Ends a stroke whose button release never reached the canvas, before a new one starts.
    EndStroke();
    if (StartHandDrag(event.GetPosition()))
        return;
    m_LeftStroke = true;
    m_PressTool = event.ControlDown() ? m_Tools[int(c_ToolKind::PickColour)].get() : m_Tool;
    m_PressTool->Press(PixelUnder(event.GetPosition()), event.ShiftDown());
    UpdateOutline();
    event.Skip();
}

void c_Canvas::OnLeftDoubleClick(wxMouseEvent& event)
{
    // The toolkit sends this in place of the second press, so no left stroke starts here.
    m_Tool->DoubleClick(PixelUnder(event.GetPosition()));
    UpdateOutline();
    event.Skip();
}

bool c_Canvas::ToolKey(int keyCode)
{
    if (!m_Tool->Key(keyCode))
        return false;
    UpdateOutline();
    return true;
}

// Each motion with a button held is handed to the tool and what it changed
// is repainted at once.
void c_Canvas::OnMotion(wxMouseEvent& event)
{
    m_PointerPosition = event.GetPosition();
    m_PointerOnCanvas = true;
    const c_PixelPoint pixel = PixelUnder(event.GetPosition());
    MoveOutline(event.GetPosition(), true);
    ShowPointer(pixel, true);
    // The button may have been let go outside the window; the first motion without one ends the
    // drag then.
    if (!event.Dragging())
    {
        m_DragInterrupted = false;
        EndHandDrag();
        EndStroke();
        return;
    }
    if (ContinueHandDrag(event.GetPosition()) || m_DragInterrupted)
        return;
    // The flag is true only while the left button that went down here is still held; a drag with
    // another button, or one begun elsewhere, passes false.
    ActiveTool().Drag(pixel, m_LeftStroke && event.LeftIsDown(), event.ShiftDown());
    UpdateOutline();
    event.Skip();
}

void c_Canvas::OnButtonUp(wxMouseEvent& event)
{
    m_DragInterrupted = false;
    EndHandDrag();
    EndStroke();
    event.Skip();
}

// Ctrl+wheel zooms about the pointer; the wheel alone turns the brush and
// goes on to scroll the view.
void c_Canvas::OnMouseWheel(wxMouseEvent& event)
{
    const bool forward = event.GetWheelRotation() > 0;
    if (event.ControlDown())
    {
        ZoomAround(forward ? m_Level.In() : m_Level.Out(), event.GetPosition());
        // Returns without Skip, so the view does not scroll as well as zoom.
        return;
    }
    m_Brush.Turn(forward ? 1 : -1);
    UpdateOutline();
    event.Skip();
}

void c_Canvas::Undo()
{
    InterruptStroke();
    m_Document.Undo();
}

void c_Canvas::Redo()
{
    InterruptStroke();
    m_Document.Redo();
}

void c_Canvas::FloodFill(const ProgressCallback& progress)
{
    InterruptStroke();
    const wxColour colour = GetPaintColour();
    const unsigned char rgb[] = {colour.Red(), colour.Green(), colour.Blue()};
    // Progress reports let the toolkit run while helper threads write the
    // map: the map's window, and all it holds, is drawn only once they are
    // done.
    const wxWindowUpdateLocker noDrawing(GetParent());
    m_Document.FloodFill(rgb, progress);
}

std::uint64_t c_Canvas::Recolour(const ColourMapping& mapping)
{
    return Recolour([&mapping](wxImage& image, const RecordAllowance& allowance) {
        return RecolourPixels(image, mapping, allowance);
    });
}

std::uint64_t c_Canvas::Recolour(const RecolourWork& work)
{
    InterruptStroke();
    return m_Document.Recolour(work).pixels;
}

void c_Canvas::MarkSaved(const std::optional<c_MapSource>& savedAs)
{
    // Only the flag is cleared: ActiveTool falls back to the chosen tool, and later motions of a
    // held drag still reach it, no longer as a left stroke.
    m_LeftStroke = false;
    m_Document.MarkSaved(savedAs);
}

bool c_Canvas::StartSave(const std::string& path)
{
    m_LeftStroke = false;
    return m_Document.StartSave(path);
}
