// Biome > Compare With... and View > Next Change, Previous Change: a map
// compared with an older version of its file, for a review.
#include "app/ZonePainterFrame.h"

#include "app/FileQuestion.h"
#include "common/NarrowText.h"
#include "image/BiomeImageFrame.h"
#include "image/CompareWindow.h"

namespace
{
const c_FileQuestion kOlderVersionQuestion{"Select an older version of the map", "PNG files (*.png)|*.png|All files|*",
                                           wxFD_OPEN | wxFD_FILE_MUST_EXIST, "filedlg", "Maps"};
}

// One comparison at a time: a new one ends the one before.
void cZonePainterFrame::OnCompareWith(wxCommandEvent&)
{
    cBiomeImageFrame* imageFrame = GetActiveImageFrame();
    if (imageFrame == nullptr)
        return;
    const std::optional<wxString> chosen = AskForFileInItsFolder(this, kOlderVersionQuestion);
    if (!chosen)
        return;
    // This happens before the new comparison is known to work, so a failed one leaves the earlier
    // window closed as well.
    if (m_CompareWindow != nullptr)
        m_CompareWindow->Close(true);
    // The palette is passed as a getter, so each call reads m_Palette as it is then, not as it was
    // when the window was made.
    auto* window = new c_CompareWindow(this, imageFrame, *chosen, [this]() -> const c_Palette& { return m_Palette; });
    window->SetFailureLog([this](const wxString& line) {
        Log(line);
        ShowLogWindow();
    });
    std::string error;
    if (!window->Compare(error))
    {
        // The window has not been shown or stored in m_CompareWindow yet, so destroying it leaves
        // no pointer behind.
        window->Destroy();
        Log("Compare With : " + DecodeNarrowText(error) + "\n");
        ShowLogWindow();
        return;
    }
    m_CompareWindow = window;
    window->Bind(wxEVT_CLOSE_WINDOW, [this, window](wxCloseEvent& event) {
        // Only the window still on record clears the pointer; a late close of an earlier one must
        // not drop its successor.
        if (m_CompareWindow == window)
            m_CompareWindow = nullptr;
        event.Skip();
    });
    window->Show();
    window->Raise();
}

void cZonePainterFrame::OnStepThroughChanges(wxCommandEvent& event)
{
    // ID_NEXT_CHANGE steps by 1 and any other id bound here by -1.
    if (m_CompareWindow != nullptr)
        m_CompareWindow->StepThroughAreas(event.GetId() == ID_NEXT_CHANGE ? 1 : -1);
}

void cZonePainterFrame::OnUpdateStepThroughChanges(wxUpdateUIEvent& event)
{
    event.Enable(m_CompareWindow != nullptr && m_CompareWindow->HasAreas());
}
