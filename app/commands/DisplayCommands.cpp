// The View menu's display items: how maps show, never a change of a map.
#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "raster/PackedColour.h"

#include <wx/menu.h>
#include <wx/textentry.h>

// After the View menu's own items; the keys show in the menu.
void cZonePainterFrame::AddDisplayMenuItems()
{
    // The menu bar must already hold a menu titled "View" when this runs, since the result is used
    // without a check.
    wxMenu* view = m_MenuBar->GetMenu(m_MenuBar->FindMenu("View"));
    view->AppendSeparator();
    view->Append(ID_REFERENCE_IMAGE, "Reference Image...");
    view->AppendCheckItem(ID_SHOW_REFERENCE, "Show Reference\tCtrl+Shift+H");
    view->AppendCheckItem(ID_HIGHLIGHT_BIOME, "Highlight Biome\tH");
    view->AppendCheckItem(ID_SHOW_BORDERS, "Show Borders");
    view->AppendCheckItem(ID_COLOUR_BLIND_SAFE, "Colour-Blind-Safe Colours");
    Bind(wxEVT_MENU, &cZonePainterFrame::OnReferenceImage, this, ID_REFERENCE_IMAGE);
    Bind(wxEVT_UPDATE_UI, &cZonePainterFrame::OnUpdateMapCommand, this, ID_REFERENCE_IMAGE);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnShowReference, this, ID_SHOW_REFERENCE);
    Bind(wxEVT_UPDATE_UI, &cZonePainterFrame::OnUpdateShowReference, this, ID_SHOW_REFERENCE);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnHighlightBiome, this, ID_HIGHLIGHT_BIOME);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnShowBorders, this, ID_SHOW_BORDERS);
    Bind(wxEVT_MENU, &cZonePainterFrame::OnColourBlindSafe, this, ID_COLOUR_BLIND_SAFE);
    // One handler serves a range of ids, so ID_SHOW_BORDERS must lie between these two, and an id
    // added inside the range would fall into the handler's default case.
    Bind(wxEVT_UPDATE_UI, &cZonePainterFrame::OnUpdateBiomeDisplay, this, ID_HIGHLIGHT_BIOME, ID_COLOUR_BLIND_SAFE);
    Bind(wxEVT_CHAR_HOOK, &cZonePainterFrame::OnDisplayKey, this);
}

// H, as the tool keys, wherever the focus is but in a text field.
void cZonePainterFrame::OnDisplayKey(wxKeyEvent& event)
{
    // The modifier test keeps Ctrl+Shift+H, the key of Show Reference, from counting as a plain H.
    if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == 'H'
        && dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) == nullptr)
    {
        // The key is turned into the menu item's own command, so both ways end in
        // OnHighlightBiome. Returning without Skip uses the key up, so it cannot toggle the
        // highlight a second time.
        wxCommandEvent highlight(wxEVT_MENU, ID_HIGHLIGHT_BIOME);
        highlight.SetEventObject(this);
        ProcessWindowEvent(highlight);
        return;
    }
    event.Skip();
}

// The biome under the pointer when it is checked, or the paint colour
// with the pointer off the map (as it is when the item is chosen from the
// menu).
void cZonePainterFrame::OnHighlightBiome(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    c_Canvas* canvas = imageFrame->GetCanvas();
    c_DisplayOptions options = canvas->GetDisplayOptions();
    // A highlight that is on is taken off wherever the pointer is, so moving it to another biome
    // takes two uses. Otherwise the pixel is read from rows of 3 bytes per pixel: on a map 4096
    // wide, x 10 and y 2 give (2 * 4096 + 10) * 3 = byte 24606.
    if (options.biomes.highlighted)
        options.biomes.highlighted.reset();
    else if (const std::optional<c_PixelPoint> pixel = canvas->PixelUnderPointer())
        options.biomes.highlighted = PackedColour(canvas->GetImage().GetData()
                                                  + (std::size_t(pixel->y) * canvas->GetImage().GetWidth() + pixel->x) * 3);
    else
        options.biomes.highlighted = PackedColourOf(canvas->GetPaintColour());
    ShowDisplayOptions(imageFrame, options);
}

void cZonePainterFrame::OnShowBorders(wxCommandEvent&)
{
    // The flag belongs to the frame and not to one map, so it is applied to each open map, and
    // OpenImageFrame applies it to new ones.
    m_ShowBorders = !m_ShowBorders;
    ShowBiomeDisplayEverywhere();
}

void cZonePainterFrame::OnColourBlindSafe(wxCommandEvent&)
{
    m_SafeColours = !m_SafeColours;
    ShowBiomeDisplayEverywhere();
}

void cZonePainterFrame::OnUpdateBiomeDisplay(wxUpdateUIEvent& event)
{
    switch (event.GetId())
    {
    case ID_HIGHLIGHT_BIOME:
    {
        cBiomeImageFrame* imageFrame = GetActiveImageFrame();
        event.Enable(imageFrame != nullptr);
        // The highlight is kept per canvas, so the check mark follows the active map, unlike the
        // two frame-wide settings below.
        event.Check(imageFrame != nullptr && imageFrame->GetCanvas()->GetDisplayOptions().biomes.highlighted);
        break;
    }
    case ID_SHOW_BORDERS:
        event.Check(m_ShowBorders);
        break;
    default:
        event.Check(m_SafeColours);
        break;
    }
}

// The palette's entries in the order of the palette bar.
void cZonePainterFrame::ShowBiomeDisplay(cBiomeImageFrame* imageFrame)
{
    // Starting from the canvas's present options keeps its own highlight and whatever else is set
    // there.
    c_DisplayOptions options = imageFrame->GetCanvas()->GetDisplayOptions();
    options.biomes.borders = m_ShowBorders;
    // The swap is emptied first, so turning safe colours off brings the map's own colours back.
    options.biomes.safeColours = c_ColourSwap();
    if (m_SafeColours)
    {
        std::vector<std::uint32_t> colours;
        for (std::uint32_t index = 0; index < m_Palette.Count(); ++index)
            colours.push_back(PackedColourOf(m_Palette.GetColour(index)));
        options.biomes.safeColours = SafeColoursFor(colours);
    }
    // A map whose biome options come out the same is not shown again.
    if (options.biomes == imageFrame->GetCanvas()->GetDisplayOptions().biomes)
        return;
    ShowDisplayOptions(imageFrame, options);
}

void cZonePainterFrame::ShowBiomeDisplayEverywhere()
{
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* imageFrame = dynamic_cast<cBiomeImageFrame*>(child))
            ShowBiomeDisplay(imageFrame);
}
