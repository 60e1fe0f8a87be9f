#pragma once

#include <wx/window.h>

// One field of text in a map window's row. It draws its own text: a label
// would ask the whole window for a new layout at each change, and GTK then
// repaints the whole canvas, at every pointer motion.
class c_StatusField : public wxWindow
{
public:
    c_StatusField(wxWindow* parent, int width);

    const wxString& GetText() const { return m_Text; }
    void SetText(const wxString& text);

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_Text;
};
