/*
 * Draws one line of text, centred vertically, in a borderless window; SetText stores the text and
 * requests the repaint in which OnPaint draws it.
 */
#include "image/StatusField.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

c_StatusField::c_StatusField(wxWindow* parent, int width)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "status_field")
{
    SetInitialSize(wxSize(width, GetCharHeight() + 4));
    Bind(wxEVT_PAINT, &c_StatusField::OnPaint, this);
}

void c_StatusField::SetText(const wxString& text)
{
    // Unchanged text returns early, so setting it repeatedly costs no repaint.
    if (text == m_Text)
        return;
    m_Text = text;
    Refresh();
}

void c_StatusField::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const wxSize text = dc.GetTextExtent(m_Text);
    dc.DrawText(m_Text, 0, (GetClientSize().y - text.y) / 2);
}
