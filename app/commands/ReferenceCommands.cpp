// View > Reference Image... and Show Reference: a picture shown with a map
// to trace it, kept with the map's file between runs.
#include "app/ZonePainterFrame.h"

#include "app/ReferenceSettings.h"
#include "app/Settings.h"
#include "common/NarrowText.h"
#include "document/ReferenceFile.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/OverviewWindow.h"
#include "image/ReferenceWindow.h"

#include <wx/filedlg.h>
#include <wx/utils.h>

namespace
{
// The patterns come in both cases because some platforms match file names case-sensitively.
const c_FileQuestion kReferenceQuestion{
    "Select a reference image",
    "Images (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.gif;*.PNG;*.JPG;"
    "*.JPEG;*.BMP;*.TIF;*.TIFF;*.GIF|All files|*",
    wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg", "References"};

// Looks among the map window's children each time instead of keeping a pointer, which could
// outlive the window; null when there is none yet.
c_ReferenceWindow* ReferenceWindowOf(cBiomeImageFrame* imageFrame)
{
    for (wxWindow* child : imageFrame->GetChildren())
        if (auto* window = dynamic_cast<c_ReferenceWindow*>(child))
            return window;
    return nullptr;
}

// A map without an image counts as 1 by 1, so that no side handed on is zero.
wxSize MapSizeOf(cBiomeImageFrame* imageFrame)
{
    const wxImage& map = imageFrame->GetCanvas()->GetImage();
    return map.IsOk() ? map.GetSize() : wxSize(1, 1);
}
}

// Every change to the reference made here goes through this, so that the canvas and the overview
// are both brought up to date.
void cZonePainterFrame::ShowDisplayOptions(cBiomeImageFrame* imageFrame, const c_DisplayOptions& options)
{
    imageFrame->GetCanvas()->SetDisplayOptions(options);
    imageFrame->GetOverview()->Refresh(false);
}

void cZonePainterFrame::OnReferenceImage(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    Log("Selected View->Reference Image\n");
    const std::optional<wxString> chosen = AskForFileInItsFolder(GetClientWindow(), kReferenceQuestion);
    if (!chosen || chosen->empty())
        return;
    // A newly chosen picture starts out fitted to the map, whereas RestoreReference passes the
    // placement that was kept.
    const wxSize side = MapSizeOf(imageFrame);
    if (!ShowReferenceFile(imageFrame, *chosen, c_ReferencePlacement::Fitting(side.x, side.y)))
        return;
    ShowReferenceWindow(imageFrame);
    RememberReference(imageFrame);
    SaveSettings();
}

// Loads the picture before touching the display options, so a failed load returns false and leaves
// the former reference showing. Nothing is remembered here: that is left to the caller, as a
// restored reference is already in the settings.
bool cZonePainterFrame::ShowReferenceFile(cBiomeImageFrame* imageFrame, const wxString& file,
                                          const c_ReferencePlacement& placement)
{
    c_ReferencePicture loaded;
    {
        wxBusyCursor busy;
        // The map's longer side goes along with the file: 400 for a map of 400 by 300.
        loaded = LoadReferencePicture(NativePath(file), std::max(MapSizeOf(imageFrame).x, MapSizeOf(imageFrame).y));
    }
    if (!loaded.picture.IsOk())
    {
        Log("Cannot show the reference image " + file + " : " + wxString(loaded.error) + "\n");
        ShowLogWindow();
        return false;
    }
    Log("Reference image : " + file + "\n");
    // A copy of all the options, so that the other display settings survive the change of
    // reference.
    c_DisplayOptions options = imageFrame->GetCanvas()->GetDisplayOptions();
    options.reference = {file, loaded.picture, placement};
    ShowDisplayOptions(imageFrame, options);
    if (c_ReferenceWindow* window = ReferenceWindowOf(imageFrame))
        window->ShowPlacement(placement);
    return true;
}

// Makes the window on first use and afterwards shows the same one again, with the placement read
// afresh from the canvas. Its callbacks hold the bare imageFrame pointer, which relies on the
// window being that frame's child and going with it.
void cZonePainterFrame::ShowReferenceWindow(cBiomeImageFrame* imageFrame)
{
    c_ReferenceWindow* window = ReferenceWindowOf(imageFrame);
    if (window == nullptr)
    {
        const auto changed = [this, imageFrame](const c_ReferencePlacement& placement) {
            c_DisplayOptions options = imageFrame->GetCanvas()->GetDisplayOptions();
            options.reference.placement = placement;
            ShowDisplayOptions(imageFrame, options);
            // Only the config is updated on each change of placement; the settings file is written
            // when the window is hidden, so that a run of small changes does not write it each
            // time.
            RememberReference(imageFrame);
        };
        const auto remove = [this, imageFrame] { RemoveReference(imageFrame); };
        window = new c_ReferenceWindow(imageFrame, "Reference : " + imageFrame->GetDocumentTitle(),
                                       MapSizeOf(imageFrame), changed, remove);
        // In the map window's bottom right corner, away from the overview
        // and from where a view starts.
        const wxRect map = imageFrame->GetScreenRect();
        window->Move(map.GetRight() - window->GetSize().x, map.GetBottom() - window->GetSize().y);
        window->Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            if (!event.IsShown())
                SaveSettings();
            // Passes the event on, so that the window's other show handling still runs.
            event.Skip();
        });
    }
    window->ShowPlacement(imageFrame->GetCanvas()->GetDisplayOptions().reference.placement);
    window->Show();
    window->Raise();
}

void cZonePainterFrame::RemoveReference(cBiomeImageFrame* imageFrame)
{
    c_DisplayOptions options = imageFrame->GetCanvas()->GetDisplayOptions();
    // The empty layer has to be in place before RememberReference runs: that reads the canvas,
    // finds no picture and so hands on an empty value instead of the old reference.
    options.reference = c_ReferenceLayer();
    ShowDisplayOptions(imageFrame, options);
    if (c_ReferenceWindow* window = ReferenceWindowOf(imageFrame))
        window->Destroy();
    RememberReference(imageFrame);
    SaveSettings();
}

void cZonePainterFrame::OnShowReference(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr || !imageFrame->GetCanvas()->GetDisplayOptions().reference.picture.IsOk())
        return;
    c_DisplayOptions options = imageFrame->GetCanvas()->GetDisplayOptions();
    // Turns only the flag; picture and placement stay, so showing it again needs no loading. The
    // config learns of it at once, the file at a later SaveSettings.
    options.reference.placement.shown = !options.reference.placement.shown;
    ShowDisplayOptions(imageFrame, options);
    RememberReference(imageFrame);
}

void cZonePainterFrame::OnUpdateShowReference(wxUpdateUIEvent& event)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    const c_ReferenceLayer* layer =
        imageFrame != nullptr ? &imageFrame->GetCanvas()->GetDisplayOptions().reference : nullptr;
    // A null layer stands for no active map; the item is then disabled and unticked, as it is for
    // a map without a picture.
    event.Enable(layer != nullptr && layer->picture.IsOk());
    event.Check(layer != nullptr && layer->picture.IsOk() && layer->placement.shown);
}

// A map never saved has no file to keep its reference with.
void cZonePainterFrame::RememberReference(cBiomeImageFrame* imageFrame)
{
    if (imageFrame->GetFilePath().empty())
        return;
    const c_ReferenceLayer& layer = imageFrame->GetCanvas()->GetDisplayOptions().reference;
    // Stays empty when the map has no picture, which tells the settings that there is no reference
    // to keep.
    std::optional<c_RememberedReference> kept;
    if (layer.picture.IsOk())
        kept = c_RememberedReference{layer.file, layer.placement};
    ::RememberReference(m_Settings->Config(), imageFrame->GetFilePath(), kept);
}

void cZonePainterFrame::RestoreReference(cBiomeImageFrame* imageFrame)
{
    const std::optional<c_RememberedReference> kept =
        RememberedReference(m_Settings->Config(), imageFrame->GetFilePath());
    // If the picture can no longer be loaded, ShowReferenceFile logs it and the remembered entry
    // is left as it was.
    if (kept)
        ShowReferenceFile(imageFrame, kept->file, kept->placement);
}
