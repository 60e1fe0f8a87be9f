#pragma once

#include <wx/mdi.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>

class c_Canvas;
class c_MapEditedEvent;
class cZonePainterFrame;

// The window of one open map: its canvas, and below it the zoom slider with
// the zoom shown beside it.
class cBiomeImageFrame : public wxMDIChildFrame
{
public:
    // A new, all-black map.
    cBiomeImageFrame(cZonePainterFrame* parent, const wxString& title, int side);
    // A map already read from a PNG file; the title is the file's path.
    cBiomeImageFrame(cZonePainterFrame* parent, const wxString& title, const wxImage& image);

    c_Canvas* GetCanvas() const { return m_Canvas; }
    wxSlider* GetZoomSlider() const { return m_ZoomSlider; }
    // The text of the zoom field ("Zoom : " and the value once it moved).
    wxString GetZoomText() const;
    // The title without the mark of unsaved changes.
    const wxString& GetDocumentTitle() const { return m_DocumentTitle; }
    bool IsModified() const;

private:
    void BuildZoomRow(int sliderStart);
    void OnZoom(wxCommandEvent& event);
    void OnMapEdited(c_MapEditedEvent& event);
    void OnClose(wxCloseEvent& event);
    void ShowTitle();

    cZonePainterFrame* m_MainFrame;
    wxString m_DocumentTitle;
    c_Canvas* m_Canvas = nullptr;
    wxStatusBar* m_StatusBar = nullptr;
    wxSlider* m_ZoomSlider = nullptr;
    // Where the toolkit gives MDI children no status bar, the zoom row is
    // built by hand and this shows the zoom field.
    wxStaticText* m_ZoomText = nullptr;

    wxDECLARE_EVENT_TABLE();
};

enum : int
{
    ID_ZOOM_SLIDER = 11001
};
