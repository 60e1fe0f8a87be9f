#include "image/CheckMapWindow.h"

#include "check/CheckReport.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

c_CheckMapWindow::c_CheckMapWindow(wxWindow* parent, std::function<void()> loadRules, CentreRequest centre)
    : wxFrame(parent, wxID_ANY, "Check Map", wxDefaultPosition, wxSize(520, 640),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW),
      m_Centre(std::move(centre))
{
    auto* panel = new wxPanel(this);
    auto* button = new wxButton(panel, ID_CHECK_LOAD_RULES, "Load Rules");
    button->Bind(wxEVT_BUTTON, [loadRules](wxCommandEvent&) { loadRules(); });
    m_Rules = new wxStaticText(panel, wxID_ANY, "");
    m_Report = new wxListBox(panel, wxID_ANY);
    m_Report->Bind(wxEVT_LISTBOX_DCLICK, &c_CheckMapWindow::OnDoubleClick, this);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(button, 0, wxALL, 4);
    top->Add(m_Rules, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    auto* layout = new wxBoxSizer(wxVERTICAL);
    layout->Add(top, 0, wxEXPAND);
    layout->Add(m_Report, 1, wxEXPAND | wxALL, 4);
    panel->SetSizer(layout);
}

void c_CheckMapWindow::AddLine(const wxString& line, std::optional<wxPoint> position)
{
    m_Report->Append(line);
    m_Positions.push_back(position);
}

void c_CheckMapWindow::ShowCheck(const c_MapCheck& check, const wxString& rulesText)
{
    m_Rules->SetLabel(rulesText);
    m_Report->Clear();
    m_Positions.clear();
    for (const c_ReportLine& line : MapCheckReportLines(check))
    {
        std::optional<wxPoint> position;
        if (line.hasPosition)
            position = wxPoint(static_cast<int>(line.position.x), static_cast<int>(line.position.y));
        AddLine(wxString(line.text).Trim(), position);
    }
    Layout();
}

std::optional<wxPoint> c_CheckMapWindow::PositionOfRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_Positions.size())
        return std::nullopt;
    return m_Positions[row];
}

void c_CheckMapWindow::OnDoubleClick(wxCommandEvent& event)
{
    if (const std::optional<wxPoint> position = PositionOfRow(event.GetInt()))
        m_Centre(*position);
}
