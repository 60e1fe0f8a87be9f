#include "image/Canvas.h"

#include "document/RecolourUndoStep.h"
#include "image/PaintBrushTool.h"

#include "raster/BlackMap.h"

#include <wx/wupdlock.h>

wxDEFINE_EVENT(EVT_MAP_EDITED, c_MapEditedEvent);

wxBEGIN_EVENT_TABLE(c_Canvas, wxHVScrolledWindow)
    EVT_PAINT(c_Canvas::OnPaint)
    EVT_SIZE(c_Canvas::OnSize)
    EVT_ENTER_WINDOW(c_Canvas::OnEnterWindow)
    EVT_LEFT_DOWN(c_Canvas::OnLeftDown)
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
    m_ImageWidth = image.IsOk() ? image.GetWidth() : 0;
    m_ImageHeight = image.IsOk() ? image.GetHeight() : 0;
    m_Tool = std::make_unique<c_PaintBrushTool>(m_Document, m_Brush);
    SetRowColumnCount(m_ImageHeight, m_ImageWidth);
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
    if (m_Brush.SetColour(colour))
        m_Colour = colour;
    UpdateOutline();
}

void c_Canvas::SetPaintBrush(c_PaintBrush brush)
{
    m_Brush.SetBrush(brush);
    UpdateOutline();
}

void c_Canvas::ShowToolChange(const c_ToolChange& change)
{
    RefreshImageRect(change.changed);
    if (change.stepEnded || !change.changed.IsEmpty())
        Edited(change.changed, change.outcome);
}

void c_Canvas::Edited(const c_PixelRect& changed, c_ChangeOutcome outcome)
{
    c_MapEditedEvent event(EVT_MAP_EDITED, GetId(), changed, outcome == c_ChangeOutcome::HistoryCleared);
    event.SetEventObject(this);
    m_Reduced.MapChanged(changed);
    ProcessWindowEvent(event);
    // The biome under a pointer that stays put may have changed with it.
    if (m_PointerOnMap && changed.Contains(m_PointerPixel.x, m_PointerPixel.y))
        SendPointer();
}

void c_Canvas::EndStroke()
{
    m_LeftStroke = false;
    ShowToolChange(m_Tool->Release());
}

void c_Canvas::OnLeftDown(wxMouseEvent& event)
{
    m_LeftStroke = true;
    ShowToolChange(m_Tool->Press(PixelUnder(event.GetPosition())));
    event.Skip();
}

// Each motion with a button held is handed to the tool and what it changed
// is repainted at once.
void c_Canvas::OnMotion(wxMouseEvent& event)
{
    const c_PixelPoint pixel = PixelUnder(event.GetPosition());
    MoveOutline(event.GetPosition(), true);
    ShowPointer(pixel, true);
    if (!event.Dragging())
    {
        EndStroke();
        return;
    }
    ShowToolChange(m_Tool->Drag(pixel, m_LeftStroke && event.LeftIsDown()));
    event.Skip();
}

void c_Canvas::OnButtonUp(wxMouseEvent& event)
{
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
        return;
    }
    m_Brush.Turn(forward ? 1 : -1);
    UpdateOutline();
    event.Skip();
}

void c_Canvas::Undo()
{
    ShowStepTaken(m_Document.Undo());
}

void c_Canvas::Redo()
{
    ShowStepTaken(m_Document.Redo());
}

void c_Canvas::ShowStepTaken(const c_PixelRect& changed)
{
    m_LeftStroke = false;
    RefreshImageRect(changed);
    Edited(changed);
}

void c_Canvas::FloodFill(const ProgressCallback& progress)
{
    m_LeftStroke = false;
    const wxColour colour = GetPaintColour();
    const unsigned char rgb[] = {colour.Red(), colour.Green(), colour.Blue()};
    c_ChangeOutcome outcome = c_ChangeOutcome::Unchanged;
    {
        // Progress reports let the toolkit run while helper threads write
        // the map: the map's window, and all it holds, is drawn only once
        // they are done.
        const wxWindowUpdateLocker noDrawing(GetParent());
        outcome = m_Document.FloodFill(rgb, progress);
    }
    const c_PixelRect whole{0, 0, m_ImageWidth, m_ImageHeight};
    Refresh();
    Edited(outcome == c_ChangeOutcome::Unchanged ? c_PixelRect{} : whole, outcome);
}

std::uint64_t c_Canvas::Recolour(const ColourMapping& mapping)
{
    EndStroke();
    c_Recolouring recolouring = RecolourPixels(m_Document.Image(), mapping);
    const std::uint64_t pixels = recolouring.pixels;
    const c_PixelRect changed = recolouring.bounds;
    if (pixels == 0)
        return 0;
    const c_ChangeOutcome outcome = m_Document.AddStep(std::make_unique<c_RecolourUndoStep>(std::move(recolouring)));
    RefreshImageRect(changed);
    Edited(changed, outcome);
    return pixels;
}

void c_Canvas::MarkSaved()
{
    m_LeftStroke = false;
    m_Document.MarkSaved();
    Edited({});
}
