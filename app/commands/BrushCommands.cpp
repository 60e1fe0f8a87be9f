/*
 * Loads and saves single brushes and whole paint bars through file dialogs. Each handler asks for
 * a path, gives up when none is chosen, and hands the path to m_PaintBrushList, which does the
 * reading or writing. After a load that succeeds, the list's new size is copied into
 * m_PaintBarCount before the toolbar is rebuilt, so the two stay in step.
 */
#include "app/ZonePainterFrame.h"

#include "app/FileQuestion.h"
#include "common/LogText.h"
#include "common/NarrowText.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/filedlg.h>

void cZonePainterFrame::OnLoadPaintBrush(wxCommandEvent&)
{
    const std::optional<wxString> chosen = AskForPath(
        this, {"Select Paint Brush to Load", "Paint Brush (*.tbr)|*.tbr", wxFD_OPEN | wxFD_FILE_MUST_EXIST,
               "Open Paint Brush", "Brushes"}, "Loading Brush File : ");
    if (!chosen)
        return;
    const wxString& path = *chosen;
    // A brush that fails to load ends the command here, before the count, the current brush or the
    // toolbar is touched.
    if (!m_PaintBrushList.LoadTextBrush(NativePath(path)))
        return;
    m_PaintBarCount = static_cast<std::uint32_t>(m_PaintBrushList.Count());
    Log("Current Paint Tools Count : " + Decimal(m_PaintBarCount) + "\n");
    // The brush at index 0 becomes the current one. Only the active map's canvas is given it here;
    // a map opened later gets it from m_PaintBrush in OpenImageFrame.
    m_PaintBrush = m_PaintBrushList.GetBrush(0);
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        imageFrame->GetCanvas()->SetPaintBrush(m_PaintBrush);
    RecreateToolBar();
}

void cZonePainterFrame::OnSavePaintBrush(wxCommandEvent&)
{
    const std::optional<wxString> chosen = AskForPath(
        this, {"Select Paint Brush to Save", "Paint Brush (*.tbr)|*.tbr", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
               "Save Paint Brush", "Brushes"}, "Saving Brush File : ");
    if (!chosen)
        return;
    const wxString& path = *chosen;
    if (m_PaintBrushList.SaveTextBrush(NativePath(path), static_cast<std::uint32_t>(m_PaintBrushIndex)))
        return;
    ReportFailedSave("Error Saving Brush : " + path);
    RecreateToolBar();
}

// The brushes are only replaced once the whole paint bar file has been read,
// so a file that cannot be read leaves the paint bar as it was.
void cZonePainterFrame::OnLoadPaintBar(wxCommandEvent&)
{
    const std::optional<wxString> chosen = AskForPath(
        this, {"Select Paint Brush Tool Bar to Load", "Paint Brush (*.toolbar)|*.toolbar",
               wxFD_OPEN | wxFD_FILE_MUST_EXIST, "Open Paint Brush Tool Bar", "PaintBars"}, "Loading Paint Brush Tool Bar : ");
    if (!chosen)
        return;
    const wxString& path = *chosen;
    c_PaintBrushList loaded;
    // The move below replaces the whole list, so the scratch brush is copied across first;
    // otherwise it would go with the old list.
    loaded.scratchBrush = m_PaintBrushList.scratchBrush;
    if (!loaded.LoadPaintBar(NativePath(path)))
    {
        Log("Error reading the paint bar file : " + path + "\n");
        return;
    }
    m_PaintBrushList = std::move(loaded);
    m_PaintBarCount = static_cast<std::uint32_t>(m_PaintBrushList.Count());
    Log("Current Paint Tools Count : " + Decimal(m_PaintBarCount) + "\n");
    RecreateToolBar();
}

void cZonePainterFrame::OnSavePaintBar(wxCommandEvent&)
{
    const std::optional<wxString> chosen = AskForPath(
        this, {"Select Paint Brush Toolbar File to Save", "Paint Tool Bar (*.toolbar)|*.toolbar",
               wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "Save Paint Brush ToolBar", "PaintBars"}, "Saving Paint Brush Toolbar File : ");
    if (!chosen)
        return;
    const wxString& path = *chosen;
    std::string error;
    if (!m_PaintBrushList.SavePaintBar(NativePath(path), error))
        ReportFailedSave("Error saving the paint bar file : " + path + " : " + wxString(error));
}
