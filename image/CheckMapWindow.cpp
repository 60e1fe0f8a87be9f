/*
 * Shows a map check's report as list rows and turns a double-click on a row into a request to
 * centre the view. ShowCheck refills the list and m_Positions together through AddLine, so a row's
 * number finds its pixel in PositionOfRow. The buttons and the centring go out through m_Actions;
 * the window itself neither checks nor scrolls a map.
 */
#include "image/CheckMapWindow.h"

#include "check/CheckReport.h"
#include "image/BiomeImageFrame.h"
#include "image/OverviewWindow.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

namespace
{
// Shorter than this it would show too few rows to be of use.
constexpr int kLeastHeight = 200;
}

c_CheckMapWindow::c_CheckMapWindow(wxWindow* parent, c_CheckMapActions actions)
    : wxFrame(parent, wxID_ANY, "Check Map", wxDefaultPosition, wxSize(520, 640),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      m_Actions(std::move(actions))
{
    auto* panel = new wxPanel(this);
    auto* loadRules = new wxButton(panel, ID_CHECK_LOAD_RULES, "Load Rules");
    // The actions are called without a test, here and in OnDoubleClick, so the caller must fill
    // all three: calling an empty std::function throws.
    loadRules->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Actions.loadRules(); });
    auto* checkAgain = new wxButton(panel, ID_CHECK_AGAIN, "Check Again");
    checkAgain->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Actions.checkAgain(); });
    m_Rules = new wxStaticText(panel, wxID_ANY, "");
    m_Changed = new wxStaticText(panel, wxID_ANY, "The map has changed since this report");
    m_Changed->Hide();
    m_Report = new wxListBox(panel, wxID_ANY);
    m_Report->Bind(wxEVT_LISTBOX_DCLICK, &c_CheckMapWindow::OnDoubleClick, this);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(loadRules, 0, wxALL, 4);
    top->Add(checkAgain, 0, wxALL, 4);
    top->Add(m_Rules, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(top, 0, wxEXPAND);
    layout->Add(m_Changed, 0, wxLEFT | wxRIGHT | wxTOP, 4);
    layout->Add(m_Report, 1, wxEXPAND | wxALL, 4);
    panel->SetSizer(layout);
}

// The map window fills the main window's client area: beside the main
// window is beside the map.
void c_CheckMapWindow::PlaceBeside(const cBiomeImageFrame& map)
{
    const int display = wxDisplay::GetFromWindow(&map);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    const wxRect mapRect = map.GetScreenRect();
    const wxRect mainWindow = map.GetMDIParent()->GetScreenRect();
    wxSize size = GetSize();
    wxPoint at(mainWindow.GetRight() + 1, mapRect.y);
    // GetRight is the last pixel inside, hence the + 1. On a screen 1920 wide, a window of 520 at
    // x 1400 ends exactly at the edge and stays; at 1401 it would stick out and goes inside the
    // map's right edge instead.
    if (at.x + size.x > screen.GetRight() + 1)
        at = wxPoint(mapRect.GetRight() + 1 - size.x, map.GetOverview()->GetScreenRect().GetBottom() + 1);
    // Shortened to end at the screen's bottom: from y 500 on a screen 1080 high, 640 becomes 580.
    // kLeastHeight wins over that, so very low down the window may reach past the screen.
    size.y = std::max(kLeastHeight, std::min(size.y, screen.GetBottom() + 1 - at.y));
    SetSize(wxRect(at, size));
}

void c_CheckMapWindow::AddLine(const wxString& line, std::optional<wxPoint> position)
{
    m_Report->Append(line);
    // One entry per row, empty ones included, or later rows would lead to the wrong pixels.
    m_Positions.push_back(position);
}

void c_CheckMapWindow::ShowCheck(const c_MapCheck& check, const wxString& rulesText)
{
    m_Rules->SetLabel(rulesText);
    m_Changed->Hide();
    m_Report->Clear();
    m_Positions.clear();
    for (const c_ReportLine& line : MapCheckReportLines(check))
    {
        std::optional<wxPoint> position;
        if (line.hasPosition)
            position = wxPoint(static_cast<int>(line.position.x), static_cast<int>(line.position.y));
        AddLine(wxString(line.text).Trim(), position);
    }
    // The new rules text may need another width, and hiding the notice frees its space for the
    // list.
    m_Report->GetParent()->Layout();
}

void c_CheckMapWindow::ShowMapChanged()
{
    // Later edits stop here, so the layout is done once per report.
    if (m_Changed->IsShown())
        return;
    m_Changed->Show();
    m_Report->GetParent()->Layout();
}

std::optional<wxPoint> c_CheckMapWindow::PositionOfRow(int row) const
{
    // Rejects wxNOT_FOUND, which is -1, before the cast would make it a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= m_Positions.size())
        return std::nullopt;
    return m_Positions[row];
}

void c_CheckMapWindow::OnDoubleClick(wxCommandEvent& event)
{
    if (const std::optional<wxPoint> position = PositionOfRow(event.GetInt()))
        m_Actions.centre(*position);
}
