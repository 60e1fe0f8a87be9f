#pragma once

#include "image/MapWindowLinks.h"
#include "image/ToolKind.h"
#include "raster/PaintableColours.h"

#include <wx/mdi.h>
#include <wx/slider.h>
#include <wx/statusbr.h>

class c_Canvas;
class c_StatusField;
class c_OverviewWindow;
class c_MapEditedEvent;
class c_PointerEvent;

// The window of one open map: its canvas, and below it a row with the zoom
// slider, the zoom, the map pixel under the pointer, the biome there and the
// tool a click works with.
class cBiomeImageFrame : public wxMDIChildFrame
{
public:
    // A new, all-black map.
    cBiomeImageFrame(wxMDIParentFrame* parent, c_MapWindowLinks links, const wxString& title, int side);
    // A map already read: from the file it belongs to (empty when it has
    // none), titled with that file's path or, for a recovered map, more.
    cBiomeImageFrame(wxMDIParentFrame* parent, c_MapWindowLinks links, const wxString& title,
                     const wxImage& image, const wxString& filePath);

    c_Canvas* GetCanvas() const { return m_Canvas; }
    c_OverviewWindow* GetOverview() const { return m_Overview; }
    wxSlider* GetZoomSlider() const { return m_ZoomSlider; }
    // The texts of the row: "Zoom : " and the zoom level ("1/8" below 1),
    // "X : x  Y : y" for the pixel under the pointer, and the biome there
    // (both empty off the map).
    wxString GetZoomText() const;
    const wxString& GetPointerText() const { return m_PointerLabel; }
    const wxString& GetBiomeText() const { return m_BiomeLabel; }
    // "Tool : " and the chosen tool's name.
    wxString GetToolText() const;
    // "Brush : " and the brush's name and size across.
    wxString GetBrushText() const;
    // "Only on : " and the colours painting may change, while a choice
    // holds; empty otherwise.
    wxString GetOnlyOnText() const;
    // Painting in this map changes only pixels of these colours (empty:
    // any), which names lists for the row.
    void SetPaintableColours(const c_PaintableColours& colours, const wxString& names);
    void SetTool(c_ToolKind kind);
    // "Saving : " and how far the save in progress has come; percent < 0
    // clears it.
    void ShowSaving(int percent);
    wxString GetSavingText() const;
    // The title without the mark of unsaved changes.
    const wxString& GetDocumentTitle() const { return m_DocumentTitle; }
    // The file the map was opened from or last saved to; empty for a new
    // map never saved.
    const wxString& GetFilePath() const { return m_FilePath; }
    // The map was saved as this file: it is the map's file and its title
    // from now on, so the title names the file Save writes to.
    void SavedAs(const wxString& path);
    bool IsModified() const;

private:
    void Init(int zoom);
    void BuildRow(int sliderStart);
    void ShowZoom();
    void ShowPointer(const wxString& pixel, const wxString& biome);
    void ShowTool();
    void ShowBrush();
    void SetRowText(int field, c_StatusField* text, const wxString& value);
    wxString RowText(int field, const c_StatusField* text) const;
    void BuildOverview();
    wxSizer* MapAndOverview();
    void OnZoom(wxCommandEvent& event);
    void OnCanvasZoomed(wxCommandEvent& event);
    void OnPointer(c_PointerEvent& event);
    void OnPick(c_PointerEvent& event);
    void OnMapEdited(c_MapEditedEvent& event);
    void OnClose(wxCloseEvent& event);
    void ShowTitle();

    c_MapWindowLinks m_Links;
    wxString m_DocumentTitle;
    wxString m_FilePath;
    c_Canvas* m_Canvas = nullptr;
    c_OverviewWindow* m_Overview = nullptr;
    wxStatusBar* m_StatusBar = nullptr;
    wxSlider* m_ZoomSlider = nullptr;
    // Where the toolkit gives MDI children no status bar, the row is built
    // by hand and these show its fields.
    c_StatusField* m_ZoomText = nullptr;
    c_StatusField* m_PointerText = nullptr;
    c_StatusField* m_BiomeText = nullptr;
    c_StatusField* m_ToolText = nullptr;
    c_StatusField* m_BrushText = nullptr;
    c_StatusField* m_OnlyOnText = nullptr;
    c_StatusField* m_SavingText = nullptr;
    wxString m_PointerLabel;
    wxString m_BiomeLabel;

    wxDECLARE_EVENT_TABLE();
};

enum : int
{
    ID_ZOOM_SLIDER = 11001
};
