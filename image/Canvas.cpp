#include "image/Canvas.h"

#include "document/RecolourUndoStep.h"
#include "image/ViewMovedEvent.h"

#include "raster/BlackMap.h"
#include "raster/ViewRenderer.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
constexpr const char* kCursorFile = "zone_painter_cursor.ico";
}

wxDEFINE_EVENT(EVT_MAP_EDITED, c_MapEditedEvent);
wxDEFINE_EVENT(EVT_MAP_POINTER, c_PointerEvent);
wxDEFINE_EVENT(EVT_MAP_VIEW_MOVED, wxCommandEvent);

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
    SetRowColumnCount(m_ImageHeight, m_ImageWidth);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

wxCoord c_Canvas::OnGetRowHeight(size_t) const
{
    return m_Zoom;
}

wxCoord c_Canvas::OnGetColumnWidth(size_t) const
{
    return m_Zoom;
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
}

void c_Canvas::SetPaintBrush(c_PaintBrush brush)
{
    m_Brush.SetBrush(brush);
}

void c_Canvas::SetZoom(int zoom)
{
    m_Zoom = std::max(1, zoom);
    // Both scroll bars take the new row and column sizes; the first visible
    // row and column stay where they are.
    wxVarHScrollHelper::RefreshAll();
    wxVarVScrollHelper::RefreshAll();
    Refresh();
    NoteViewMoves();
}

wxPoint c_Canvas::ImagePixelAt(const wxPoint& clientPosition) const
{
    const wxPosition first = GetVisibleBegin();
    return wxPoint(clientPosition.x / m_Zoom + static_cast<int>(first.GetColumn()),
                   clientPosition.y / m_Zoom + static_cast<int>(first.GetRow()));
}

void c_Canvas::RefreshImageRect(const c_PixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    const wxPosition first = GetVisibleBegin();
    const wxRect area((rect.x - static_cast<int>(first.GetColumn())) * m_Zoom,
                      (rect.y - static_cast<int>(first.GetRow())) * m_Zoom, rect.width * m_Zoom,
                      rect.height * m_Zoom);
    const wxRect visible = area.Intersect(wxRect(GetClientSize()));
    if (!visible.IsEmpty())
        RefreshRect(visible, false);
}

c_PixelRect c_Canvas::VisibleImageRect() const
{
    const wxPosition first = GetVisibleBegin();
    const wxSize client = GetClientSize();
    const int column = static_cast<int>(first.GetColumn());
    const int row = static_cast<int>(first.GetRow());
    const int columns = std::min((client.x + m_Zoom - 1) / m_Zoom, m_ImageWidth - column);
    const int rows = std::min((client.y + m_Zoom - 1) / m_Zoom, m_ImageHeight - row);
    if (columns <= 0 || rows <= 0)
        return {};
    return {column, row, columns, rows};
}

void c_Canvas::CentreOn(const wxPoint& pixel)
{
    const wxSize client = GetClientSize();
    const int columns = std::max(1, client.x / m_Zoom);
    const int rows = std::max(1, client.y / m_Zoom);
    const int column = std::clamp(pixel.x - columns / 2, 0, std::max(0, m_ImageWidth - columns));
    const int row = std::clamp(pixel.y - rows / 2, 0, std::max(0, m_ImageHeight - rows));
    ScrollToRowColumn(row, column);
    NoteViewMoves();
}

void c_Canvas::CentreOnAfterLayout(const wxPoint& pixel)
{
    CentreOn(pixel);
    m_CentreAfterLayout = pixel;
}

// The scroll helper has taken the new size by the time this runs.
void c_Canvas::OnSize(wxSizeEvent& event)
{
    if (m_CentreAfterLayout)
        CentreOn(*m_CentreAfterLayout);
    event.Skip();
}

void c_Canvas::NoteViewMoves()
{
    const c_PixelRect view = VisibleImageRect();
    if (view == m_ViewRect)
        return;
    m_ViewRect = view;
    wxCommandEvent event(EVT_MAP_VIEW_MOVED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

// Only the damaged part of the view is rendered, so a repaint costs the same
// on a 16K map as on a 4K one.
void c_Canvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(GetClientSize()));
    if (!area.IsEmpty())
        OnDraw(dc, area);
    m_CentreAfterLayout.reset();
    // Scroll bars, the wheel and resizing all end in a repaint.
    NoteViewMoves();
}

c_Canvas::c_ViewKey c_Canvas::CurrentViewKey() const
{
    return {GetVisibleBegin(), m_Zoom, GetClientSize(), GetBackgroundColour()};
}

void c_Canvas::Refresh(bool eraseBackground, const wxRect* rect)
{
    m_LastView = wxNullBitmap;
    wxHVScrolledWindow::Refresh(eraseBackground, rect);
}

// The paint DC is clipped to the damaged area, so drawing the kept view
// whole copies only that area.
void c_Canvas::OnDraw(wxDC& dc, const wxRect& area)
{
    const c_ViewKey key = CurrentViewKey();
    if (m_LastView.IsOk() && key == m_LastViewKey)
    {
        dc.DrawBitmap(m_LastView, 0, 0, false);
        return;
    }
    m_LastView = wxNullBitmap;
    const wxImage picture = RenderViewArea(m_Document.Image(), static_cast<int>(key.first.GetColumn()),
                                           static_cast<int>(key.first.GetRow()), m_Zoom, area, key.background);
    const wxBitmap view(picture);
    dc.DrawBitmap(view, area.GetPosition(), false);
    if (area == wxRect(key.size))
    {
        m_LastView = view;
        m_LastViewKey = key;
    }
}

// A missing or unreadable cursor file just leaves the standard cursor; the
// check keeps wxWidgets from reporting it in a message box.
void c_Canvas::OnEnterWindow(wxMouseEvent&)
{
    if (!m_Cursor)
    {
        wxLogNull quiet;
        m_Cursor = wxFileExists(kCursorFile)
            ? std::make_unique<wxCursor>(wxString(kCursorFile), wxBITMAP_TYPE_ICO, 16, 16)
            : std::make_unique<wxCursor>();
    }
    if (m_Cursor->IsOk())
        SetCursor(*m_Cursor);
}

c_PixelPoint c_Canvas::PixelUnder(const wxPoint& clientPosition) const
{
    const wxPoint pixel = ImagePixelAt(clientPosition);
    return {pixel.x, pixel.y};
}

void c_Canvas::Repaint(const c_PixelRect& changed)
{
    RefreshImageRect(changed);
    if (!changed.IsEmpty())
        Edited(changed);
}

void c_Canvas::Edited(const c_PixelRect& changed, c_ChangeOutcome outcome, std::shared_ptr<const c_PixelMask> filled)
{
    c_MapEditedEvent event(EVT_MAP_EDITED, GetId(), changed, outcome == c_ChangeOutcome::HistoryCleared);
    event.SetFilled(std::move(filled));
    event.SetEventObject(this);
    ProcessWindowEvent(event);
    // The biome under a pointer that stays put may have changed with it.
    if (m_PointerOnMap && changed.Contains(m_PointerPixel.x, m_PointerPixel.y))
        SendPointer();
}

void c_Canvas::EndStroke()
{
    m_LeftStroke = false;
    if (m_Document.IsStroking())
        Edited({}, m_Document.EndStroke());
}

void c_Canvas::OnLeftDown(wxMouseEvent& event)
{
    EndStroke();
    m_LeftStroke = true;
    Repaint(m_Document.StartStroke(m_Brush, PixelUnder(event.GetPosition())));
    event.Skip();
}

// Each motion of a stroke that began here with the left button paints the
// whole segment from the previous stamp and repaints it at once; drags that
// began elsewhere or with another button stamp only where they are.
void c_Canvas::OnMotion(wxMouseEvent& event)
{
    const c_PixelPoint pixel = PixelUnder(event.GetPosition());
    ShowPointer(pixel, true);
    if (!event.Dragging())
    {
        EndStroke();
        return;
    }
    if (m_LeftStroke && event.LeftIsDown())
        Repaint(m_Document.ContinueStroke(m_Brush, pixel));
    else
        Repaint(m_Document.StampAlone(m_Brush, pixel));
    event.Skip();
}

void c_Canvas::OnLeaveWindow(wxMouseEvent& event)
{
    ShowPointer({}, false);
    event.Skip();
}

// Only a move onto another map pixel is told, so a slow move at a high zoom
// costs nothing.
void c_Canvas::ShowPointer(c_PixelPoint pixel, bool onCanvas)
{
    const bool onMap = onCanvas && pixel.x >= 0 && pixel.y >= 0 && pixel.x < m_ImageWidth && pixel.y < m_ImageHeight;
    if (onMap == m_PointerOnMap && (!onMap || pixel == m_PointerPixel))
        return;
    m_PointerOnMap = onMap;
    m_PointerPixel = pixel;
    SendPointer();
}

void c_Canvas::SendPointer()
{
    c_PointerEvent event(EVT_MAP_POINTER, GetId(), m_PointerPixel, m_PointerOnMap);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void c_Canvas::OnButtonUp(wxMouseEvent& event)
{
    EndStroke();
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
    std::shared_ptr<const c_PixelMask> filled;
    {
        // Progress reports let the toolkit run while helper threads write
        // the map: the map's window, and all it holds, is drawn only once
        // they are done.
        const wxWindowUpdateLocker noDrawing(GetParent());
        outcome = m_Document.FloodFill(rgb, progress, &filled);
    }
    const c_PixelRect whole{0, 0, m_ImageWidth, m_ImageHeight};
    Refresh();
    if (outcome == c_ChangeOutcome::Unchanged)
        Edited({}, outcome);
    else
        Edited(whole, outcome, std::move(filled));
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

void c_Canvas::OnMouseWheel(wxMouseEvent& event)
{
    m_Brush.Turn(event.GetWheelRotation() > 0 ? 1 : -1);
    event.Skip();
}
