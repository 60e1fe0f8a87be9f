/*
 * Compares a map with an older file, shades the map's canvas with the result and lists the changed
 * areas. Compare runs the comparison, gives the canvas a shading that reads the change mask, and
 * has ShowReport build the rows with their pixels. Edits on the canvas then update the comparison
 * through OnMapEdited, while the listed report stays as it was until the next Compare. m_Map is
 * null once the canvas is destroyed, and the methods that can run after that test it first.
 */
#include "image/CompareWindow.h"

#include "check/DiffReport.h"
#include "common/NarrowText.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "raster/ChangeShading.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

c_CompareWindow::c_CompareWindow(wxWindow* parent, cBiomeImageFrame* map, const wxString& olderPath,
                                 PaletteSource palette)
    : wxFrame(parent, wxID_ANY, "Compare With", wxDefaultPosition, wxSize(620, 640),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      m_Map(map), m_OlderPath(olderPath), m_Palette(std::move(palette))
{
    auto* panel = new wxPanel(this);
    auto* again = new wxButton(panel, ID_COMPARE_AGAIN, "Compare Again");
    again->Bind(wxEVT_BUTTON, &c_CompareWindow::OnCompareAgain, this);
    auto* older = new wxStaticText(panel, wxID_ANY, "Older version : " + olderPath);
    m_EditedNote = new wxStaticText(panel, wxID_ANY,
                                    "The map was edited after this comparison: its edits show as changed. "
                                    "Compare Again brings the report up to date.");
    m_EditedNote->Hide();
    m_Report = new wxListBox(panel, wxID_ANY);
    m_Report->Bind(wxEVT_LISTBOX_DCLICK, &c_CompareWindow::OnDoubleClick, this);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(again, 0, wxALL, 4);
    top->Add(older, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(top, 0, wxEXPAND);
    layout->Add(m_EditedNote, 0, wxEXPAND | wxALL, 4);
    layout->Add(m_Report, 1, wxEXPAND | wxALL, 4);
    panel->SetSizer(layout);
    // Bound as methods, so the bindings go when this window does.
    c_Canvas* canvas = map->GetCanvas();
    canvas->Bind(EVT_MAP_EDITED, &c_CompareWindow::OnMapEdited, this);
    canvas->Bind(wxEVT_DESTROY, &c_CompareWindow::OnMapGone, this);
    PlaceBesideParent();
}

// Beside the main window where the screen has room, else over its right
// edge: the map it compares is on the left.
void c_CompareWindow::PlaceBesideParent()
{
    const wxWindow* parent = GetParent();
    const int screen = wxDisplay::GetFromWindow(parent);
    const wxRect room = wxDisplay(screen == wxNOT_FOUND ? 0 : screen).GetClientArea();
    const wxRect main = parent->GetScreenRect();
    // Moves left as far as the screen demands: with the main window ending at 1399, the screen at
    // 1919 and a width of 620, min(1400, 1300) gives 1300. The left and top limits are applied
    // last, so they win if the window is too large.
    const int x = std::min(main.GetRight() + 1, room.GetRight() + 1 - GetSize().x);
    SetPosition(wxPoint(std::max(x, room.GetLeft()), std::max(main.GetTop(), room.GetTop())));
}

c_CompareWindow::~c_CompareWindow()
{
    // The canvas outlives this window when the user closes it, so its shading must be taken off.
    // After OnMapGone there is no canvas left to touch.
    if (m_Map != nullptr)
        m_Map->GetCanvas()->SetViewShading({});
}

// Needs a live map: m_Map is used without a test, so callers check it first, as OnCompareAgain
// does.
bool c_CompareWindow::Compare(std::string& error)
{
    c_Canvas* canvas = m_Map->GetCanvas();
    bool compared = false;
    {
        wxBusyCursor busy;
        compared = m_Comparison.Run(NativePath(m_OlderPath), canvas->GetImage(), m_Palette(), error);
    }
    if (!compared)
    {
        // A shading from an earlier comparison would otherwise stay on the map beside the failure
        // message.
        canvas->SetViewShading({});
        m_Report->Clear();
        m_Report->Append("Cannot compare : " + DecodeNarrowText(error));
        // One empty entry for the message's row, so double-clicking it does nothing. With no area
        // rows left, StepThroughAreas returns at once.
        m_RowPixels.assign(1, std::nullopt);
        m_AreaRows.clear();
        m_EditedNote->Hide();
        return false;
    }
    // The shading holds the mask, which edits update in place.
    const std::shared_ptr<const c_ChangeMask> changed = m_Comparison.Changed();
    // The shared pointer is captured by value, so the mask lives as long as the canvas holds this
    // shading.
    canvas->SetViewShading([changed](wxImage& view, const wxRect& area, int firstColumn, int firstRow,
                                     const c_ZoomLevel& zoom) {
        DimUnchanged(view, area, firstColumn, firstRow, zoom, *changed);
    });
    ShowReport();
    return true;
}

void c_CompareWindow::ShowReport()
{
    m_Report->Clear();
    m_RowPixels.clear();
    m_AreaRows.clear();
    // Area numbers from the old report mean nothing in the new one; stepping starts afresh from an
    // end.
    m_CurrentArea = -1;
    const c_DiffTitles titles{m_OlderPath, m_Map->GetDocumentTitle()};
    for (const c_ReportLine& line : MapDiffReportLines(m_Comparison.Diff(), titles))
    {
        if (line.hasPosition)
        {
            // The size before the push is the number of the row about to be added.
            m_AreaRows.push_back(static_cast<int>(m_RowPixels.size()));
            m_RowPixels.push_back(wxPoint(static_cast<int>(line.position.x), static_cast<int>(line.position.y)));
        }
        else
            m_RowPixels.push_back(std::nullopt);
        m_Report->Append(wxString(line.text).Trim());
    }
    m_EditedNote->Hide();
    Layout();
}

void c_CompareWindow::CentreOnRow(int row)
{
    // The range test comes before the indexing, and rows without a pixel, such as headings, end
    // here too.
    if (row < 0 || static_cast<std::size_t>(row) >= m_RowPixels.size() || !m_RowPixels[row] || m_Map == nullptr)
        return;
    m_Report->SetSelection(row);
    m_Map->Activate();
    m_Map->GetCanvas()->CentreOn(*m_RowPixels[row]);
}

void c_CompareWindow::StepThroughAreas(int step)
{
    if (m_AreaRows.empty())
        return;
    const int count = static_cast<int>(m_AreaRows.size());
    // The first step goes to the first area, or to the last when stepping back. After that it
    // wraps both ways: C++ gives -1 % 5 as -1, so count is added before the second remainder, and
    // stepping back from area 0 of 5 gives 4.
    m_CurrentArea = m_CurrentArea < 0 ? (step > 0 ? 0 : count - 1) : ((m_CurrentArea + step) % count + count) % count;
    CentreOnRow(m_AreaRows[m_CurrentArea]);
}

void c_CompareWindow::OnCompareAgain(wxCommandEvent&)
{
    if (m_Map == nullptr)
        return;
    std::string error;
    if (!Compare(error) && m_Log)
        m_Log("Compare Again : " + DecodeNarrowText(error) + "\n");
}

void c_CompareWindow::OnDoubleClick(wxCommandEvent& event)
{
    const int row = event.GetInt();
    // Makes the clicked area the current one, so next and previous go on from it. A row that is no
    // area leaves the current one alone.
    for (std::size_t i = 0; i < m_AreaRows.size(); ++i)
        if (m_AreaRows[i] == row)
            m_CurrentArea = static_cast<int>(i);
    CentreOnRow(row);
}

void c_CompareWindow::OnMapEdited(c_MapEditedEvent& event)
{
    // Lets other handlers of the edit run as well.
    event.Skip();
    if (!m_Comparison.HasRun() || event.Changed().IsEmpty())
        return;
    // Brings the mask up to date for the changed rectangle, so the shading shows the edit without
    // a new comparison; the rows are not rebuilt, hence the note.
    m_Comparison.MapEdited(event.Changed(), event.Filled().get());
    if (!m_EditedNote->IsShown())
    {
        m_EditedNote->Show();
        Layout();
    }
}

void c_CompareWindow::OnMapGone(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Cleared before closing, because the destructor would otherwise reach for the canvas that is
    // going away.
    m_Map = nullptr;
    Close(true);
}
