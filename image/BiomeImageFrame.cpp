/*
 * Runs the window of one map: the canvas, the overview beside it and a row with the zoom slider
 * and status texts. Both constructors make the canvas and then share Init, which builds the rest
 * and ties the canvas's events to the handlers. The texts are read back from the canvas or its
 * document rather than tracked here, so a handler changes the canvas first and then calls the
 * matching Show method. The row is either a real status bar or a panel of text fields, and
 * m_StatusBar being null or not decides which one is written and read.
 */
#include "image/BiomeImageFrame.h"

#include "brushes/BrushSizing.h"
#include "image/Canvas.h"
#include "image/StatusField.h"
#include "palette/BiomeName.h"
#include "image/OverviewWindow.h"
#include "image/ViewMovedEvent.h"

#include <wx/panel.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(cBiomeImageFrame, wxMDIChildFrame)
    EVT_SLIDER(ID_ZOOM_SLIDER, cBiomeImageFrame::OnZoom)
    EVT_CLOSE(cBiomeImageFrame::OnClose)
wxEND_EVENT_TABLE()

namespace
{
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 32;
constexpr int kNewMapSliderStart = 1;
constexpr int kLoadedMapSliderStart = 8;

// Field indexes in the status bar. Field 0 gets no text, so the last index, 6, makes 7 fields in
// all.
constexpr int kZoomField = 1;
constexpr int kPointerField = 2;
constexpr int kToolField = 3;
constexpr int kBrushField = 4;
constexpr int kOnlyOnField = 5;
constexpr int kSavingField = 6;
constexpr int kRowFields = 7;
}

// A new map has no file, so m_FilePath stays empty until SavedAs. The links are moved into m_Links
// before the body runs; the body must read m_Links, as the parameter has been emptied by then.
cBiomeImageFrame::cBiomeImageFrame(wxMDIParentFrame* parent, c_MapWindowLinks links, const wxString& title,
                                   int side)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(512, 512),
                      wxDEFAULT_FRAME_STYLE | wxFULL_REPAINT_ON_RESIZE, "frame"),
      m_Links(std::move(links)), m_DocumentTitle(title)
{
    m_Canvas = new c_Canvas(this, side, m_Links.historyBudget);
    Init(kNewMapSliderStart);
}

cBiomeImageFrame::cBiomeImageFrame(wxMDIParentFrame* parent, c_MapWindowLinks links, const wxString& title,
                                   const wxImage& image, const wxString& filePath)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                      "frame"),
      m_Links(std::move(links)), m_DocumentTitle(title), m_FilePath(filePath)
{
    m_Canvas = new c_Canvas(this, image, m_Links.historyBudget);
    Init(kLoadedMapSliderStart);
}

// The canvas starts at the zoom the slider shows.
void cBiomeImageFrame::Init(int zoom)
{
    // The order matters: the overview takes the canvas, so that must exist already, and BuildRow
    // lays out the overview, so that comes next. The Show calls write into the row and can only
    // follow it.
    Bind(EVT_MAP_EDITED, &cBiomeImageFrame::OnMapEdited, this);
    BuildOverview();
    Bind(EVT_MAP_POINTER, &cBiomeImageFrame::OnPointer, this);
    Bind(EVT_MAP_PICK, &cBiomeImageFrame::OnPick, this);
    BuildRow(zoom);
    // Bound after BuildRow because the handler sets the slider and the zoom text, which do not
    // exist earlier.
    m_Canvas->Bind(EVT_MAP_ZOOMED, &cBiomeImageFrame::OnCanvasZoomed, this);
    m_Canvas->SetZoom(zoom);
    ShowZoom();
    ShowTool();
    ShowBrush();
    m_Canvas->Bind(EVT_MAP_BRUSH_CHANGED, [this](wxCommandEvent& event) {
        // The new brush is read from the canvas, not from the event, and Skip lets other handlers
        // see the event too.
        ShowBrush();
        event.Skip();
    });
    m_Canvas->Show();
}

void cBiomeImageFrame::BuildRow(int sliderStart)
{
    m_StatusBar = CreateStatusBar(kRowFields, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // With a status bar the slider becomes its child and the method ends here. The c_StatusField
    // members are made only in the panel branch below, so nothing may use them while m_StatusBar
    // is set.
    if (m_StatusBar != nullptr)
    {
        m_ZoomSlider = new wxSlider(m_StatusBar, ID_ZOOM_SLIDER, sliderStart, kZoomMin, kZoomMax,
                                    wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
                                    wxDefaultValidator, "slider");
        SetSizer(MapAndOverview());
        return;
    }
    auto* row = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "status_line");
    m_ZoomSlider = new wxSlider(row, ID_ZOOM_SLIDER, sliderStart, kZoomMin, kZoomMax, wxDefaultPosition,
                                wxSize(200, -1), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    m_ZoomText = new c_StatusField(row, 90);
    m_PointerText = new c_StatusField(row, 150);
    m_BiomeText = new c_StatusField(row, 200);
    m_ToolText = new c_StatusField(row, 160);
    m_BrushText = new c_StatusField(row, 320);
    m_OnlyOnText = new c_StatusField(row, 260);
    m_SavingText = new c_StatusField(row, 140);
    auto* rowLayout = new wxBoxSizer(wxHORIZONTAL);
    rowLayout->Add(m_ZoomSlider, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    for (c_StatusField* text : {m_ZoomText, m_PointerText, m_BiomeText, m_ToolText, m_BrushText, m_OnlyOnText,
                                 m_SavingText})
        rowLayout->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    row->SetSizer(rowLayout);

    auto* layout = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the map all spare height, while the row with 0 keeps its own.
    layout->Add(MapAndOverview(), 1, wxEXPAND);
    layout->Add(row, 0, wxEXPAND);
    SetSizer(layout);
}

void cBiomeImageFrame::BuildOverview()
{
    m_Overview = new c_OverviewWindow(this, m_Canvas);
}

// The canvas takes all the room the overview at its right leaves.
wxSizer* cBiomeImageFrame::MapAndOverview()
{
    // The caller must put the returned sizer into a window or another sizer, which then owns it.
    auto* layout = new wxBoxSizer(wxHORIZONTAL);
    layout->Add(m_Canvas, 1, wxEXPAND);
    layout->Add(m_Overview, 0, wxALIGN_TOP | wxALL, 4);
    return layout;
}

wxString cBiomeImageFrame::GetZoomText() const
{
    return m_StatusBar != nullptr ? m_StatusBar->GetStatusText(kZoomField) : m_ZoomText->GetText();
}

// The slider shows the magnification, 1 at any level below it.
void cBiomeImageFrame::ShowZoom()
{
    const c_ZoomLevel& level = m_Canvas->GetZoomLevel();
    // SetValue sends no slider event, so this does not come back through OnZoom.
    m_ZoomSlider->SetValue(level.Magnification());
    const wxString text = "Zoom : " + level.Text();
    if (m_StatusBar != nullptr)
        m_StatusBar->SetStatusText(text, kZoomField);
    else
        m_ZoomText->SetText(text);
}

// A status bar keeps its three fields: pixel and biome share the last.
void cBiomeImageFrame::ShowPointer(const wxString& pixel, const wxString& biome)
{
    // Kept apart here because a status bar joins them: pixel "X : 12  Y : 5" and biome "Snow"
    // become one text with three spaces between, and a missing biome adds no spaces.
    m_PointerLabel = pixel;
    m_BiomeLabel = biome;
    if (m_StatusBar != nullptr)
    {
        m_StatusBar->SetStatusText(biome.empty() ? pixel : pixel + "   " + biome, kPointerField);
        return;
    }
    m_PointerText->SetText(pixel);
    m_BiomeText->SetText(biome);
}

wxString cBiomeImageFrame::GetToolText() const
{
    return m_StatusBar != nullptr ? m_StatusBar->GetStatusText(kToolField) : m_ToolText->GetText();
}

void cBiomeImageFrame::SetTool(c_ToolKind kind)
{
    // The canvas must have the tool first, since ShowTool asks it for the name to show.
    m_Canvas->SetTool(kind);
    ShowTool();
}

void cBiomeImageFrame::ShowTool()
{
    SetRowText(kToolField, m_ToolText, wxString("Tool : ") + ToolName(m_Canvas->GetTool()));
}

// A brush made in the program names its size; a picked one's is added.
void cBiomeImageFrame::ShowBrush()
{
    const c_PaintBrush& brush = m_Canvas->GetPaintBrush();
    wxString name = brush.description;
    // A picked brush described as "Oak" with size 24 shows as "Brush : Oak (24 px)".
    if (brush.form == c_BrushForm::Picked)
        name += wxString::Format(" (%d px)", BrushSizeOf(brush));
    SetRowText(kBrushField, m_BrushText, "Brush : " + name);
}

wxString cBiomeImageFrame::GetBrushText() const
{
    return RowText(kBrushField, m_BrushText);
}

wxString cBiomeImageFrame::GetOnlyOnText() const
{
    return RowText(kOnlyOnField, m_OnlyOnText);
}

void cBiomeImageFrame::SetPaintableColours(const c_PaintableColours& colours, const wxString& names)
{
    // The document gets the colours that limit painting; names is only for display and must be
    // made to match by the caller. When all colours are allowed the field is cleared.
    m_Canvas->GetDocument().SetPaintableColours(colours);
    SetRowText(kOnlyOnField, m_OnlyOnText, colours.AllowsAll() ? wxString() : "Only on : " + names);
}

void cBiomeImageFrame::ShowSaving(int percent)
{
    // A negative percent clears the field, which is how the end of a save can be shown; 42 gives
    // "Saving : 42 %".
    SetRowText(kSavingField, m_SavingText, percent < 0 ? wxString() : wxString::Format("Saving : %d %%", percent));
}

wxString cBiomeImageFrame::GetSavingText() const
{
    return RowText(kSavingField, m_SavingText);
}

void cBiomeImageFrame::SetRowText(int field, c_StatusField* text, const wxString& value)
{
    // The text pointer is used only without a status bar, so callers can pass their field member
    // in both cases.
    if (m_StatusBar != nullptr)
        m_StatusBar->SetStatusText(value, field);
    else
        text->SetText(value);
}

wxString cBiomeImageFrame::RowText(int field, const c_StatusField* text) const
{
    return m_StatusBar != nullptr ? m_StatusBar->GetStatusText(field) : text->GetText();
}

void cBiomeImageFrame::OnZoom(wxCommandEvent& event)
{
    // The slider gives whole magnifications from 1 to 32. ShowZoom then reads the level back from
    // the canvas, so the text tells what the canvas took.
    m_Canvas->SetZoom(m_ZoomSlider->GetValue());
    ShowZoom();
    event.Skip();
}

void cBiomeImageFrame::OnCanvasZoomed(wxCommandEvent& event)
{
    ShowZoom();
    event.Skip();
}

// One pixel of the map and a look through the palette: nothing that grows
// with the map.
void cBiomeImageFrame::OnPointer(c_PointerEvent& event)
{
    // Leaving the map clears both texts; returning here also keeps the pixel reads below to points
    // on the map.
    if (!event.IsOnMap())
    {
        ShowPointer(wxEmptyString, wxEmptyString);
        return;
    }
    const c_PixelPoint pixel = event.Pixel();
    const wxImage& image = m_Canvas->GetImage();
    ShowPointer(wxString::Format("X : %d  Y : %d", pixel.x, pixel.y),
                BiomeNameOf(*m_Links.palette, image.GetRed(pixel.x, pixel.y),
                            image.GetGreen(pixel.x, pixel.y), image.GetBlue(pixel.x, pixel.y)));
}

void cBiomeImageFrame::OnPick(c_PointerEvent& event)
{
    const c_PixelPoint pixel = event.Pixel();
    const wxImage& image = m_Canvas->GetImage();
    // The link is optional: without it a pick does nothing.
    if (m_Links.pickColour)
        m_Links.pickColour(wxColour(image.GetRed(pixel.x, pixel.y), image.GetGreen(pixel.x, pixel.y),
                                    image.GetBlue(pixel.x, pixel.y)));
}

void cBiomeImageFrame::SavedAs(const wxString& path)
{
    m_FilePath = path;
    m_DocumentTitle = path;
    // The star goes only if the document no longer counts as modified by now, because ShowTitle
    // asks it again.
    ShowTitle();
}

bool cBiomeImageFrame::IsModified() const
{
    return m_Canvas->GetDocument().IsModified();
}

void cBiomeImageFrame::OnMapEdited(c_MapEditedEvent& event)
{
    // Logged because the edit stays while the steps before it can no longer be undone.
    if (event.HistoryCleared())
        m_Links.log("Too large to undo, history cleared : " + m_DocumentTitle + "\n");
    ShowTitle();
    event.Skip();
}

// Changing the title redraws the notebook tab, so only when it differs.
void cBiomeImageFrame::ShowTitle()
{
    // An edited "island.png" shows as "island.png *". The star is never stored in m_DocumentTitle,
    // so it cannot pile up or reach the log.
    const wxString title = IsModified() ? m_DocumentTitle + " *" : m_DocumentTitle;
    if (GetTitle() != title)
        SetTitle(title);
}

void cBiomeImageFrame::OnClose(wxCloseEvent& event)
{
    // mayClose is asked only when the close can be refused; a forced close goes ahead without
    // asking.
    if (event.CanVeto() && !m_Links.mayClose(this))
    {
        event.Veto();
        return;
    }
    // Skip passes the event on to the default handling, which destroys the window.
    event.Skip();
}
