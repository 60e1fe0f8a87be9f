#include "app/ZonePainterFrame.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"

#include <chrono>
#include <memory>

namespace
{
// Often enough for the row to move smoothly, seldom enough to cost nothing.
constexpr int kSaveTickMilliseconds = 100;
constexpr std::chrono::milliseconds kWaitStep(50);

const c_MapSave* SaveOf(cBiomeImageFrame* imageFrame)
{
    return imageFrame->GetCanvas()->GetDocument().RunningSave();
}

// The path as the user gave it, from the one the file was written to.
wxString PathOf(const c_MapSave& save)
{
    return wxString(save.Path().c_str(), *wxConvFileName);
}
}

void cZonePainterFrame::WatchSaves()
{
    if (!m_SaveTimer.IsRunning())
        m_SaveTimer.Start(kSaveTickMilliseconds);
}

// The timer rests while a failure is reported, so that the report's own
// event loop does not tick into here again.
void cZonePainterFrame::OnSaveTimer(wxTimerEvent&)
{
    m_SaveTimer.Stop();
    bool running = false;
    for (wxWindow* child : GetClientWindow()->GetChildren())
    {
        auto* imageFrame = dynamic_cast<cBiomeImageFrame*>(child);
        const c_MapSave* save = imageFrame != nullptr ? SaveOf(imageFrame) : nullptr;
        if (save == nullptr)
            continue;
        if (save->HasEnded())
        {
            FinishSave(imageFrame);
            continue;
        }
        imageFrame->ShowSaving(save->Percent());
        running = true;
    }
    if (running)
        WatchSaves();
}

// A modal progress dialog shows once the wait is long; the timer rests
// meanwhile, so that only this finishes the save.
bool cZonePainterFrame::WaitForSave(cBiomeImageFrame* imageFrame)
{
    const c_MapSave* save = SaveOf(imageFrame);
    if (save == nullptr)
        return true;
    const bool ticking = m_SaveTimer.IsRunning();
    m_SaveTimer.Stop();
    {
        c_LongWork work(this, "Saving " + PathOf(*save), imageFrame->GetCanvas()->GetImage().GetWidth());
        const ProgressCallback progress = work.Progress();
        while (!save->WaitFor(kWaitStep))
            if (progress)
                progress(save->Percent());
    }
    const bool saved = FinishSave(imageFrame);
    if (ticking)
        WatchSaves();
    return saved;
}

bool cZonePainterFrame::FinishSave(cBiomeImageFrame* imageFrame)
{
    const std::unique_ptr<c_MapSave> save = imageFrame->GetCanvas()->GetDocument().FinishSave();
    imageFrame->ShowSaving(-1);
    if (!save)
        return true;
    const wxString path = PathOf(*save);
    if (!save->Succeeded())
    {
        ReportFailedSave("Error saving PNG file : " + path + " : " + wxString(save->Error()));
        return false;
    }
    imageFrame->SavedAs(path);
    MapFileSaved(imageFrame, path);
    return true;
}
