#include "bench/GuiSaveSession.h"

#include "app/ZonePainterFrame.h"
#include "bench/Measure.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "support/WindowEvents.h"

#include <wx/wx.h>

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kStrokes = 20;
constexpr int kStampsPerStroke = 10;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A stroke across the view, each stamp drawn at once as the toolkit would;
// the strokes fan out so that each touches tiles of its own.
void PaintStroke(c_Canvas* canvas, int index)
{
    const wxSize view = canvas->GetClientSize();
    const int top = 40 + index * (view.y - 80) / kStrokes;
    for (int stamp = 0; stamp <= kStampsPerStroke; ++stamp)
    {
        const int x = 40 + stamp * (view.x - 80) / kStampsPerStroke;
        const int y = top + stamp * (view.y - 80 - top + 40) / kStampsPerStroke / 2;
        SendMouse(canvas, stamp == 0 ? wxEVT_LEFT_DOWN : wxEVT_MOTION, x, y, true);
        canvas->GetParent()->Update();
    }
    SendMouse(canvas, wxEVT_LEFT_UP, 0, 0, false);
}
}

// The view shows the lower half of the map at zoom 1, whose rows the save
// keeps until its end: the strokes cost it the most there.
int MeasureSaveBesidePainting(cZonePainterFrame* frame, cBiomeImageFrame* map)
{
    c_Canvas* canvas = map->GetCanvas();
    if (!frame->WaitForSave(map))
        return Fail("the first save failed");
    const int side = canvas->GetImage().GetWidth();
    canvas->SetZoomLevel(c_ZoomLevel::Magnified(1));
    canvas->CentreOn(wxPoint(side / 2, side * 3 / 4));
    for (int i = 0; i < 10; ++i)
        Pump(1);

    const Clock::time_point start = Clock::now();
    wxCommandEvent save(wxEVT_MENU, ID_SAVE);
    save.SetEventObject(frame);
    frame->ProcessWindowEvent(save);
    for (int i = 0; i < 10; ++i)
        Pump(1);
    PrintFigure("save_back_seconds", SecondsSince(start));
    if (canvas->GetDocument().RunningSave() == nullptr)
        return Fail("Save did not start");
    for (int stroke = 0; stroke < kStrokes; ++stroke)
        PaintStroke(canvas, stroke);
    const c_MapSave* afterStrokes = canvas->GetDocument().RunningSave();
    PrintFigure("save_strokes_during", afterStrokes != nullptr && !afterStrokes->HasEnded() ? 1 : 0);
    double copiedMiB = 0;
    bool ended = false;
    // The frame finishes the save at its next tick once it has ended: the
    // save is looked at afresh each time, seldom enough that looking costs
    // the save nothing.
    for (const c_MapSave* running = nullptr; (running = canvas->GetDocument().RunningSave()) != nullptr && !ended;)
    {
        copiedMiB = running->Snapshot().PeakCopiedBytes() / 1048576.0;
        ended = running->HasEnded();
        if (!ended)
        {
            Pump(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    PrintFigure("save_whole_seconds", SecondsSince(start));
    PrintFigure("save_copied_mib", copiedMiB);
    const bool saved = frame->WaitForSave(map);
    canvas->CentreOn(wxPoint(0, 0));
    return saved ? 0 : Fail("the save failed");
}
