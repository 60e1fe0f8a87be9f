#include "app/ZonePainterFrame.h"

#include "common/LogText.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/slider.h>
#include <wx/textentry.h>

// The tool is the same for every map, so each map's row names it.
void cZonePainterFrame::OnChooseTool(wxCommandEvent& event)
{
    m_Tool = static_cast<c_ToolKind>(event.GetId() - ID_TOOL_PAINT_BRUSH);
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* imageFrame = dynamic_cast<cBiomeImageFrame*>(child))
            imageFrame->SetTool(m_Tool);
}

// The tool keys, the brush size keys and Shift+O work as their menu items
// show, wherever the focus is but in a text field; then the keys of the
// active map.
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
                {wxMOD_NONE, 'I', ID_TOOL_PICK_COLOUR},
                {wxMOD_NONE, 'E', ID_TOOL_ERASER},
                {wxMOD_NONE, 'U', ID_TOOL_RECTANGLE},
                {wxMOD_SHIFT, 'U', ID_TOOL_ELLIPSE},
                {wxMOD_NONE, 'P', ID_TOOL_POLYGON},
                {wxMOD_NONE, 'L', ID_TOOL_LASSO},
                {wxMOD_NONE, ']', ID_LARGER_BRUSH},
                {wxMOD_NONE, '[', ID_SMALLER_BRUSH},
                {wxMOD_SHIFT, 'O', ID_PAINT_ONLY_ON_UNPAINTED}};
    if (dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr)
    {
        event.Skip();
        return;
    }
    for (const auto& key : keys)
        if (event.GetModifiers() == key.modifiers && event.GetKeyCode() == key.key)
        {
            wxCommandEvent choose(wxEVT_MENU, key.id);
            choose.SetEventObject(this);
            ProcessWindowEvent(choose);
            return;
        }
    if (!MapKey(event))
        event.Skip();
}

// Enter, Backspace and Escape go to the tool (a polygon being drawn); the
// arrows move the view a tenth and Home shows the top-left corner, unless
// the zoom slider has them; Space is held for the hand, and must not press
// a button that has the focus.
bool cZonePainterFrame::MapKey(const wxKeyEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr || event.GetModifiers() != wxMOD_NONE || m_MenuOpen)
        return false;
    c_Canvas* canvas = imageFrame->GetCanvas();
    const int code = event.GetKeyCode();
    if (canvas->ToolKey(code))
        return true;
    if (code == WXK_SPACE)
        return true;
    if (dynamic_cast<wxSlider*>(wxWindow::FindFocus()) != nullptr)
        return false;
    switch (code)
    {
    case WXK_LEFT:
        canvas->MoveViewByTenth(-1, 0);
        return true;
    case WXK_RIGHT:
        canvas->MoveViewByTenth(1, 0);
        return true;
    case WXK_UP:
        canvas->MoveViewByTenth(0, -1);
        return true;
    case WXK_DOWN:
        canvas->MoveViewByTenth(0, 1);
        return true;
    case WXK_HOME:
        canvas->ShowTopLeft();
        return true;
    default:
        return false;
    }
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
