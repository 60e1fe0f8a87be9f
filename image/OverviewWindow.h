#pragma once

#include "raster/MapOverview.h"

#include <chrono>

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

class c_Canvas;
class c_MapEditedEvent;

// The "overview" beside a map's canvas: the whole map scaled down to at
// most 256 x 256, with the part in view outlined. A click or drag centres
// the canvas on that point of the map. It follows its canvas's events for
// changed pixels and a moved view.
class c_OverviewWindow : public wxWindow
{
public:
    c_OverviewWindow(wxWindow* parent, c_Canvas* canvas);
    // A map window closed mid-drag destroys the overview while it holds the
    // mouse; the next modal dialog would grab through the freed window.
    ~c_OverviewWindow() override;

    const c_MapOverview& GetOverview() const { return m_Overview; }
    // The overview pixels outlined as the part of the map in view.
    wxRect GetOutline() const { return m_Outline; }

    // The overview is current at once; on screen a stroke's changes, which
    // come a few milliseconds apart, show at most every 100 ms, and all at
    // once when the change ends (an empty rectangle).
    // filled, when given, holds every pixel that changed.
    void MapChanged(const c_PixelRect& changed, const c_PixelMask* filled = nullptr);
    void ViewMoved();

private:
    void OnCanvasEdited(c_MapEditedEvent& event);
    void OnCanvasViewMoved(wxCommandEvent& event);
    wxRect OutlineOfView() const;
    void OnPaint(wxPaintEvent& event);
    wxImage ShownPart(const wxRect& area) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void CentreCanvasOn(const wxPoint& position);
    void ShowChanges();

    wxWeakRef<c_Canvas> m_Canvas;
    c_MapOverview m_Overview;
    wxRect m_Outline;
    // Overview pixels changed but not yet asked to be drawn, and when that
    // was last asked.
    wxRect m_Unshown;
    std::chrono::steady_clock::time_point m_LastShown;
    // Shows what a paused stroke changed last.
    wxTimer m_ShowTimer;
};
