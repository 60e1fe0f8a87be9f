/*
 * Loads and saves the palette that the whole program shares. A load replaces the palette first,
 * then the paint colour, the toolbar and the biome display, and last gives the active map its
 * colour and brush; a cancelled question leaves the palette alone.
 */
#include "app/ZonePainterFrame.h"

#include "app/FileQuestion.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/filedlg.h>

void cZonePainterFrame::OnLoadPalette(wxCommandEvent&)
{
    // Taken before Load, so it keeps the old number of entries: going from 5 to 8 leaves 5 here
    // while Count() gives 8.
    m_PaletteBarCount = m_Palette.Count();
    Log("Selected Palette->Load Palette\n");
    const std::optional<wxString> chosen = AskForPath(GetClientWindow(), {"Select a Palette file", "PALette File (*.pal)|*.pal",
                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, "Select the Palette to open", "Palettes"});
    if (!chosen)
        return;
    const wxString& path = *chosen;
    m_Palette.Load(path);
    // The former colour need not be in the new palette, so painting starts again from its first
    // entry.
    m_PaintColour = m_Palette.GetColour(0);
    RecreateToolBar();
    ShowBiomeDisplayEverywhere();
    // The biome under a still pointer may have another name now.
    for (wxWindow* child : GetClientWindow()->GetChildren())
        if (auto* mapFrame = dynamic_cast<cBiomeImageFrame*>(child))
            mapFrame->GetCanvas()->SendPointer();
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
    {
        imageFrame->GetCanvas()->SetPaintColour(m_PaintColour);
        imageFrame->GetCanvas()->SetPaintBrush(m_PaintBrush);
    }
}

void cZonePainterFrame::OnSavePalette(wxCommandEvent&)
{
    m_PaletteBarCount = m_Palette.Count();
    Log("Selected Palette->Save Palette\n");
    const std::optional<wxString> chosen = AskForPath(GetClientWindow(), {"Select a Palette file", "PALETTE FILE (*.pal)|*.pal",
                                       wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "Select the Palette file to Save", "Palettes"});
    if (!chosen)
        return;
    const wxString& path = *chosen;
    if (m_Palette.Save(path))
        ReportFailedSave("Error saving the palette file : " + path + " : " + wxString(m_Palette.SaveError()));
}
