#include "app/ZonePainterFrame.h"

#include "app/FileQuestion.h"
#include "common/LogText.h"
#include "common/NarrowText.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"
#include "image/MapSizeDialog.h"
#include "document/MapFileOpen.h"
#include "common/MapSizes.h"
#include "document/MapJournal.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace
{
constexpr const char* kPngWildcard = "PNG File (*.png)|*.png";
// Dialog flags read as message box flags: the information icon with OK and
// Help buttons.
constexpr long kWrongSizeMessageStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;

// A file that cannot be looked at keeps only its path, so that a journal
// begun on it is never replayed onto whatever is there later.
c_MapSource SourceOf(const wxString& path, std::uint32_t side)
{
    c_MapSource source{NativePath(path), 0, 0, side};
    c_MapSource::OfFile(source.path, side, source);
    return source;
}

// A name typed without an extension would be hidden by the Open dialog's
// filter and missed by "*.png".
wxString WithPngExtension(const wxString& path)
{
    if (!wxFileName(path).GetExt().empty())
        return path;
    return (path.EndsWith(".") ? path.substr(0, path.length() - 1) : path) + ".png";
}
}

void cZonePainterFrame::OpenImageFrame(cBiomeImageFrame* frame)
{
    frame->SetDoubleBuffered(true);
    frame->Show(true);
    c_Canvas* canvas = frame->GetCanvas();
    canvas->SetPaintColour(m_PaintColour);
    canvas->SetPaintBrush(m_PaintBrush);
    frame->SetTool(m_Tool);
    ShowBiomeDisplay(frame);
    canvas->Refresh();
    // A closed map takes the keyboard with it.
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame && !IsBeingDeleted())
            CallAfter(&cZonePainterFrame::KeepKeyboard);
        event.Skip();
    });
}

void cZonePainterFrame::OnNewBiome(wxCommandEvent&)
{
    Log("Selected Biome->New Biome Image\n");
    // The dialog lives only for its modal loop: GTK's MDI client area must
    // hold nothing but map windows, or it can no longer name the active one.
    c_MapSizeDialog dialog(GetClientWindow(), wxID_ANY, "Select Map Size", wxPoint(64, 64), wxSize(300, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    m_MapSizeDialog = &dialog;
    const int result = dialog.ShowModal();
    m_MapSizeDialog = nullptr;
    if (result <= 0)
    {
        Log("Cancelled selecting a map size\n");
        return;
    }
    m_MapSize = static_cast<std::uint32_t>(result) << 10;
    Log("Selected making a " + Decimal(m_MapSize) + " * " + Decimal(m_MapSize) + " map\n");
    auto* frame = new cBiomeImageFrame(this, MapWindowLinks(), "Biome Image", static_cast<int>(m_MapSize));
    AttachJournal(frame, c_MapSource::NewMap(m_MapSize));
    OpenImageFrame(frame);
}

void cZonePainterFrame::OnLoadPNG(wxCommandEvent&)
{
    Log("Selected Biome->Load PNG File\n");
    // Opening logs the path, as it does for the paths given at start-up.
    if (const std::optional<wxString> chosen = AskForFileInItsFolder(
            GetClientWindow(), {"Select a PNG file", kPngWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg", "Maps"}))
        OpenMapFile(*chosen);
}

// The file dialog gives full paths; so do these, for the log and the title.
void cZonePainterFrame::OpenMapFiles(const wxArrayString& paths)
{
    for (const wxString& path : paths)
    {
        wxFileName name(path);
        name.MakeAbsolute();
        OpenMapFile(name.GetFullPath());
    }
}

void cZonePainterFrame::OpenMapFile(const wxString& path)
{
    Log(path + "\n");
    std::optional<c_LongWork> work;
    const c_OpenedMap opened = ::OpenMapFile(NativePath(path), [&](std::uint32_t width, std::uint32_t height) {
        Log(MapSizeLine(width, height));
        work.emplace(this, "Opening " + path, static_cast<long>(width));
        return work->Progress();
    });
    work.reset();
    switch (opened.refusal)
    {
    case c_MapRefusal::Unreadable:
        wxMessageBox("The file " + path + " cannot be opened:\n" + wxString(opened.error) + ".", "ERROR MESSAGE",
                     wxOK | wxICON_ERROR, this, 60, 60);
        Log("Error loading PNG file : " + path + " : " + wxString(opened.error) + "\n");
        return;
    case c_MapRefusal::WrongSize:
        wxMessageBox("Image size is does not match standard map sizes of 4K, 6K, 8K, 10K, 12K, 14K or 16K!!!\n"
                     " Image size is X : " + Decimal(opened.width) + "   Y : " + Decimal(opened.height) + "\n",
                     "ERROR MESSAGE", kWrongSizeMessageStyle, this, 60, 60);
        Log(wxString(kWrongMapSizeText) + "\n");
        return;
    case c_MapRefusal::Damaged:
        wxMessageBox("The PNG file " + path + " cannot be opened:\n" + wxString(opened.error) + ".", "ERROR MESSAGE",
                     wxOK | wxICON_ERROR, this, 60, 60);
        Log("Error loading PNG file : " + path + " : " + wxString(opened.error) + "\n");
        return;
    case c_MapRefusal::None:
        break;
    }
    auto* frame = new cBiomeImageFrame(this, MapWindowLinks(), path, opened.image, path);
    AttachJournal(frame, SourceOf(path, opened.width));
    OpenImageFrame(frame);
    MapFileOpened(frame, path);
}

void cZonePainterFrame::OnSavePNG(wxCommandEvent&)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        SaveMap(imageFrame);
}

void cZonePainterFrame::OnSave(wxCommandEvent&)
{
    if (cBiomeImageFrame* imageFrame = GetActiveImageFrame())
        SaveMapToItsFile(imageFrame);
}

// GTK's own question before overwriting sees only the name typed, not the
// one completed here: the question is the program's.
bool cZonePainterFrame::SaveMap(cBiomeImageFrame* imageFrame)
{
    WaitForSave(imageFrame);
    Log("Selected Biome->Save PNG File\n");
    const std::optional<wxString> chosen =
        AskForFileInItsFolder(GetClientWindow(), {"Save a PNG file", kPngWildcard, wxFD_SAVE, "filedlg", "Maps"});
    if (!chosen || chosen->empty())
        return false;
    const wxString path = WithPngExtension(*chosen);
    if (wxFileName::FileExists(path) && !MayReplaceFile(this, path))
        return false;
    Log(path + "\n");
    return WriteMap(imageFrame, path);
}

// The log names the file as Save PNG File logs the one chosen. A save still
// running may be the one that gives the map its file.
bool cZonePainterFrame::SaveMapToItsFile(cBiomeImageFrame* imageFrame)
{
    WaitForSave(imageFrame);
    const wxString path = imageFrame->GetFilePath();
    if (path.empty())
        return SaveMap(imageFrame);
    Log("Selected Biome->Save\n");
    Log(path + "\n");
    return WriteMap(imageFrame, path);
}

// The map goes to the encoder and the window comes back at once; the save
// is finished once the file is complete (WatchSaves).
bool cZonePainterFrame::WriteMap(cBiomeImageFrame* imageFrame, const wxString& path)
{
    imageFrame->GetCanvas()->StartSave(NativePath(path));
    imageFrame->ShowSaving(0);
    WatchSaves();
    return true;
}
