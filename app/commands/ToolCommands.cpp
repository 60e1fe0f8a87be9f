#include "app/ZonePainterFrame.h"

#include "common/LogText.h"
#include "image/BiomeImageFrame.h"

#include <wx/textentry.h>

// The tool is the same for every map, so each map's row names it.
void cZonePainterFrame::OnChooseTool(wxCommandEvent& event)
{
    m_Tool = static_cast<c_ToolKind>(event.GetId() - ID_TOOL_PAINT_BRUSH);
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* imageFrame = dynamic_cast<cBiomeImageFrame*>(child))
            imageFrame->SetTool(m_Tool);
}

// B, G, Shift+R and I choose a tool, as their menu items show, wherever the
// focus is but in a text field.
void cZonePainterFrame::OnToolKey(wxKeyEvent& event)
{
    const struct
    {
        int modifiers;
        int key;
        int id;
    } keys[] = {{wxMOD_NONE, 'B', ID_TOOL_PAINT_BRUSH},
                {wxMOD_NONE, 'G', ID_TOOL_BUCKET_FILL},
                {wxMOD_SHIFT, 'R', ID_TOOL_REPLACE_COLOUR},
                {wxMOD_NONE, 'I', ID_TOOL_PICK_COLOUR}};
    if (dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) == nullptr)
        for (const auto& key : keys)
            if (event.GetModifiers() == key.modifiers && event.GetKeyCode() == key.key)
            {
                wxCommandEvent choose(wxEVT_MENU, key.id);
                choose.SetEventObject(this);
                ProcessWindowEvent(choose);
                return;
            }
    event.Skip();
}

// A menu command sent without a click on the item checks it too.
void cZonePainterFrame::OnUpdateTool(wxUpdateUIEvent& event)
{
    event.Check(event.GetId() - ID_TOOL_PAINT_BRUSH == static_cast<int>(m_Tool));
}

// Black is what no brush paints, and only a palette entry's colour can be
// the paint colour; either way the paint colour stays.
void cZonePainterFrame::PickColour(const wxColour& colour)
{
    if (colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0)
    {
        Log("Unpainted is not a paint colour\n");
        return;
    }
    for (std::uint32_t index = 0; index < m_Palette.Count(); ++index)
    {
        const wxColour entry = m_Palette.GetColour(index);
        if (entry.Red() == colour.Red() && entry.Green() == colour.Green() && entry.Blue() == colour.Blue())
        {
            SelectPaletteEntry(index);
            return;
        }
    }
    Log("Not a palette colour : " + Decimal(colour.Red()) + " " + Decimal(colour.Green()) + " "
        + Decimal(colour.Blue()) + "\n");
}
