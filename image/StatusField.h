#pragma once

#include <wx/window.h>

// One field of text in a map window's row. It draws its own text: a label
// would ask the whole window for a new layout at each change, and GTK then
// repaints the whole canvas, at every pointer motion. Its text is also its
// label, for assistive tools.
class c_StatusField : public wxWindow
{
public:
    c_StatusField(wxWindow* parent, int width);

    const wxString& GetText() const { return m_Text; }
    void SetText(const wxString& text);
    void SetLabel(const wxString& text) override { SetText(text); }
    wxString GetLabel() const override { return m_Text; }

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_Text;
};
