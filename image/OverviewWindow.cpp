#include "image/OverviewWindow.h"

#include "image/Canvas.h"
#include "image/ViewMovedEvent.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <utility>

namespace
{
// The outline is two pixels wide, light inside dark, so that it shows on
// every biome colour, and never smaller than this.
constexpr int kSmallestOutline = 4;
// A stroke's changes are drawn ten times a second: drawing the overview
// costs about as much as drawing the stamp it follows.
constexpr std::chrono::milliseconds kShowInterval(100);
// A reference picture shows as a faint layer.
constexpr int kReferencePercent = 50;
}

c_OverviewWindow::c_OverviewWindow(wxWindow* parent, c_Canvas* canvas)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "overview"), m_Canvas(canvas),
      m_ShowTimer(this)
{
    m_Overview.Build(canvas->GetImage());
    const wxSize size = m_Overview.Picture().IsOk() ? m_Overview.Picture().GetSize() : wxSize(1, 1);
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(size);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &c_OverviewWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &c_OverviewWindow::OnLeftDown, this);
    Bind(wxEVT_MOTION, &c_OverviewWindow::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &c_OverviewWindow::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &c_OverviewWindow::OnCaptureLost, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowChanges(); });
    // Follows its canvas itself; the events go on up to the map window.
    // Bound as methods, so the bindings go when the overview does.
    canvas->Bind(EVT_MAP_EDITED, &c_OverviewWindow::OnCanvasEdited, this);
    canvas->Bind(EVT_MAP_VIEW_MOVED, &c_OverviewWindow::OnCanvasViewMoved, this);
}

c_OverviewWindow::~c_OverviewWindow()
{
    if (HasCapture())
        ReleaseMouse();
}

void c_OverviewWindow::OnCanvasEdited(c_MapEditedEvent& event)
{
    MapChanged(event.Changed(), event.Filled().get());
    event.Skip();
}

void c_OverviewWindow::OnCanvasViewMoved(wxCommandEvent& event)
{
    ViewMoved();
    event.Skip();
}

void c_OverviewWindow::MapChanged(const c_PixelRect& changed, const c_PixelMask* filled)
{
    if (!m_Canvas)
        return;
    const c_PixelRect blocks = filled != nullptr ? m_Overview.Update(m_Canvas->GetImage(), *filled)
                                                 : m_Overview.Update(m_Canvas->GetImage(), changed);
    if (!blocks.IsEmpty())
    {
        const wxRect area(blocks.x, blocks.y, blocks.width, blocks.height);
        m_Unshown = m_Unshown.IsEmpty() ? area : m_Unshown.Union(area);
    }
    if (m_Unshown.IsEmpty())
        return;
    const auto sinceShown = std::chrono::steady_clock::now() - m_LastShown;
    if (changed.IsEmpty() || sinceShown >= kShowInterval)
        ShowChanges();
    else if (!m_ShowTimer.IsRunning())
        m_ShowTimer.StartOnce(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(kShowInterval - sinceShown).count() + 1));
}

void c_OverviewWindow::ShowChanges()
{
    m_ShowTimer.Stop();
    if (!m_Unshown.IsEmpty())
        RefreshRect(m_Unshown, false);
    m_Unshown = wxRect();
    m_LastShown = std::chrono::steady_clock::now();
}

void c_OverviewWindow::ViewMoved()
{
    const wxRect outline = OutlineOfView();
    if (outline == m_Outline)
        return;
    RefreshRect(m_Outline, false);
    RefreshRect(outline, false);
    m_Outline = outline;
}

wxRect c_OverviewWindow::OutlineOfView() const
{
    if (!m_Canvas)
        return {};
    const c_PixelRect view = m_Overview.OverviewRectOf(m_Canvas->VisibleImageRect());
    if (view.IsEmpty())
        return {};
    // A small view keeps its middle.
    const auto atLeast = [](int start, int length) {
        return length >= kSmallestOutline ? std::make_pair(start, length)
                                          : std::make_pair(start + length / 2 - kSmallestOutline / 2, kSmallestOutline);
    };
    const auto [x, width] = atLeast(view.x, view.width);
    const auto [y, height] = atLeast(view.y, view.height);
    return wxRect(x, y, width, height);
}

// The canvas's display options, the reference fainter than on the canvas.
wxImage c_OverviewWindow::ShownPart(const wxRect& area) const
{
    wxImage part = m_Overview.Picture().GetSubImage(area);
    if (!m_Canvas)
        return part;
    c_DisplayOptions options = m_Canvas->GetDisplayOptions();
    options.referencePercent = kReferencePercent;
    ApplyDisplayOptions(part, area, {1, m_Overview.BlockSide(), 0, 0}, wxImage(), options);
    return part;
}

// Only the damaged part of the picture is converted for the screen; the
// outline is drawn over it.
void c_OverviewWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect damaged = GetUpdateRegion().GetBox();
    const wxImage& picture = m_Overview.Picture();
    const wxRect area = picture.IsOk() ? damaged.Intersect(wxRect(picture.GetSize())) : wxRect();
    if (!area.IsEmpty())
        dc.DrawBitmap(wxBitmap(ShownPart(area)), area.GetPosition(), false);
    if (m_Outline.IsEmpty())
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxRect outline = m_Outline;
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(outline);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawRectangle(outline.Deflate(1));
}

void c_OverviewWindow::OnLeftDown(wxMouseEvent& event)
{
    if (!HasCapture())
        CaptureMouse();
    CentreCanvasOn(event.GetPosition());
}

void c_OverviewWindow::OnMotion(wxMouseEvent& event)
{
    if (event.Dragging() && event.LeftIsDown())
        CentreCanvasOn(event.GetPosition());
}

void c_OverviewWindow::OnLeftUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
}

void c_OverviewWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
}

// A drag that leaves the window keeps moving the view along its edge.
void c_OverviewWindow::CentreCanvasOn(const wxPoint& position)
{
    const wxImage& picture = m_Overview.Picture();
    if (!m_Canvas || !picture.IsOk())
        return;
    const wxPoint inside(std::clamp(position.x, 0, picture.GetWidth() - 1),
                         std::clamp(position.y, 0, picture.GetHeight() - 1));
    m_Canvas->CentreOn(m_Overview.MapPixelAt(inside));
}
