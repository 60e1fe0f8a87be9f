// zp_gui_session IN.png OUT.png: the real program's windows through one
// user's session on one map, for its peak memory and its timings as the
// user meets them (file and progress dialogs shown). It maximises the main
// window, opens IN through "Load Existing PNG File", drags the built-in
// brush from the view's corner in 200 stamps, each repainted at once with
// the map's overview, changes the zoom, runs Flood Fill and saves to OUT
// through "Save PNG File"; its peak memory so far is the user's session's.
// It needs an X display (Xvfb). Then it saves again beside twenty strokes
// (GuiSaveSession.h), times the same drag with the overview following it
// and without, and draws the view at every level.
//
// zp_gui_session IN.png: only the open, from the menu command to the new
// window's first paint, printed as "seconds"; then the map closed through
// "Close Map" and opened again, as a user opens another map, printed as
// "seconds_again".

#include "app/App.h"
#include "app/ZonePainterFrame.h"
#include "bench/GuiSaveSession.h"
#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "support/WindowEvents.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// What is resident now, by kind: the process's own memory, mapped files
// (the libraries) and shared memory.
void PrintResident(const std::string& when)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        long kib = 0;
        char key[64];
        if (std::sscanf(line, "%63[^:]: %ld kB", key, &kib) == 2
            && (std::strcmp(key, "RssAnon") == 0 || std::strcmp(key, "RssFile") == 0
                || std::strcmp(key, "RssShmem") == 0))
            PrintFigure(when + "_" + key + "_mib", kib / 1024.0);
    }
    std::fclose(status);
}

// Picks the path in every file dialog, as the user would. When the dialog
// is to be seen, it is shown and answered from within its own modal loop,
// as a user's click would, so that what the toolkit's chooser takes shows
// in the session's memory.
class c_FileDialogAnswer : public wxModalDialogHook
{
public:
    c_FileDialogAnswer() { m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerShown(); }); }
    void SetPath(const wxString& path) { m_Path = path; }
    void ShowDialogs() { m_Show = true; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        if (m_Show)
        {
            m_Shown = files;
            m_TriesLeft = 300;
            m_Timer.Start(10);
            return wxID_NONE;
        }
        // GTK's chooser takes the path asynchronously.
        files->SetPath(m_Path);
        for (int i = 0; i < 300 && files->GetPath() != m_Path; ++i)
        {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    // Once the dialog is on screen the path is put in, and the dialog ends
    // once it has taken it.
    void AnswerShown()
    {
        if (!m_Shown->IsModal() || !m_Shown->IsShownOnScreen())
            return;
        if (m_Shown->GetPath() != m_Path)
            m_Shown->SetPath(m_Path);
        if (--m_TriesLeft > 0 && m_Shown->GetPath() != m_Path)
            return;
        m_Timer.Stop();
        m_Shown->EndModal(wxID_OK);
    }

    wxString m_Path;
    bool m_Show = false;
    wxFileDialog* m_Shown = nullptr;
    int m_TriesLeft = 0;
    wxTimer m_Timer;
};

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Each step's time, and the peak memory so far, so that a step that
// raises the peak shows.
template <class Step>
void Measured(const std::string& name, Step&& step)
{
    PrintFigure(name + "_seconds", SecondsOf([&] {
        step();
        Pump();
    }));
    PrintFigure(name + "_peak_mib", PeakMiB());
    PrintResident(name);
}

// Each stamp is drawn at once: the map window draws all of its windows that
// changed (the canvas, and the overview when it follows) in one pass, as
// the toolkit does once a frame.
void Drag(c_Canvas* canvas)
{
    bool first = true;
    for (const wxPoint& point : SessionDrag())
    {
        SendMouse(canvas, first ? wxEVT_LEFT_DOWN : wxEVT_MOTION, point.x, point.y, true);
        canvas->GetParent()->Update();
        first = false;
    }
    SendMouse(canvas, wxEVT_LEFT_UP, 0, 0, false);
}

// The session's drag again, in turns: with the overview following it, and
// with the canvas keeping its edits to itself so that nothing beyond it
// follows (the overview, and the title's mark, which changes nothing here).
// Each drag paints in another colour, so that its pixels change and the
// overview's blocks along it change colour again. Each is then undone, so
// that the session goes on from the map its first drag left.
void MeasureOverviewUpkeep(cZonePainterFrame* frame, cBiomeImageFrame* map)
{
    static const wxColour kColours[] = {{255, 228, 119}, {255, 168, 0}, {255, 255, 255}, {186, 0, 255}};
    c_Canvas* canvas = map->GetCanvas();
    const wxColour sessionColour = canvas->GetPaintColour();
    const auto keepEdits = [](c_MapEditedEvent&) {};
    std::vector<double> bare;
    std::vector<double> following;
    for (int run = 0; run < 6; ++run)
    {
        canvas->SetPaintColour(kColours[(2 * run) % 4]);
        canvas->Bind(EVT_MAP_EDITED, keepEdits);
        bare.push_back(SecondsOf([&] { Drag(canvas); }));
        canvas->Unbind(EVT_MAP_EDITED, keepEdits);
        canvas->SetPaintColour(kColours[(2 * run + 1) % 4]);
        following.push_back(SecondsOf([&] { Drag(canvas); }));
        Pump();
    }
    PrintFigure("drag_bare_seconds", Median(bare));
    PrintFigure("drag_overview_seconds", Median(following));
    for (std::size_t drag = 0; drag < bare.size() + following.size(); ++drag)
        SendMenuEvent(frame, ID_UNDO);
    canvas->SetPaintColour(sessionColour);
    Pump();
}

void ChangeZoom(cBiomeImageFrame* frame, int zoom)
{
    wxSlider* slider = frame->GetZoomSlider();
    slider->SetValue(zoom);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetInt(zoom);
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
    frame->GetCanvas()->Update();
}

// Each zoom level of the 1920 x 1080 view: the whole view drawn again, and
// the brush outline following a pointer motion (the part under the old and
// the new outline drawn again), each up to the end of its repaint.
void MeasureLevels(c_Canvas* canvas)
{
    const c_ZoomLevel levels[] = {c_ZoomLevel::Reduced(32), c_ZoomLevel::Reduced(16), c_ZoomLevel::Reduced(8),
                                  c_ZoomLevel::Reduced(4),  c_ZoomLevel::Reduced(2),  c_ZoomLevel::Magnified(1),
                                  c_ZoomLevel::Magnified(8), c_ZoomLevel::Magnified(32)};
    for (const c_ZoomLevel& level : levels)
    {
        const std::string name = level.IsReduced() ? "1_" + std::to_string(level.BlockSide())
                                                   : std::to_string(level.Magnification());
        canvas->SetZoomLevel(level);
        canvas->CentreOn(wxPoint(8192, 8192));
        Pump();
        std::vector<double> redraws;
        std::vector<double> motions;
        for (int run = 0; run < 7; ++run)
            redraws.push_back(SecondsOf([&] {
                canvas->Refresh();
                canvas->Update();
            }));
        for (int run = 0; run < 21; ++run)
        {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.m_x = 900 + 7 * run;
            motion.m_y = 500 + 3 * run;
            motion.SetEventObject(canvas);
            motions.push_back(SecondsOf([&] {
                canvas->ProcessWindowEvent(motion);
                canvas->Update();
            }));
        }
        PrintFigure("redraw_" + name + "_seconds", Median(redraws));
        PrintFigure("outline_" + name + "_seconds", Median(motions));
    }
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(canvas);
    canvas->ProcessWindowEvent(leave);
    canvas->SetZoomLevel(c_ZoomLevel::Magnified(1));
    canvas->CentreOn(wxPoint(0, 0));
    Pump();
}

// Maximises the main window, as a user does. Without a window manager (as
// under Xvfb) nothing maximises it, and it is given the whole screen.
void Maximise(wxFrame* frame)
{
    frame->Maximize();
    const wxSize screen = wxGetClientDisplayRect().GetSize();
    for (int attempt = 0; attempt < 200 && frame->GetSize() != screen; ++attempt)
    {
        if (attempt % 20 == 19)
            frame->SetSize(wxGetClientDisplayRect());
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Through the file dialog to the end of the new window's first paint.
void OpenMap(cZonePainterFrame* frame, c_FileDialogAnswer& answer, const wxString& source)
{
    answer.SetPath(source);
    SendMenuEvent(frame, ID_LOAD_PNG);
    cBiomeImageFrame* map = frame->GetActiveImageFrame();
    if (map == nullptr)
        return;
    bool painted = false;
    c_Canvas* canvas = map->GetCanvas();
    // The canvas's own handler paints next, before the yield returns.
    const auto notePaint = [&](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    canvas->Bind(wxEVT_PAINT, notePaint);
    for (int i = 0; i < 1000 && !painted; ++i)
    {
        wxTheApp->Yield(true);
        if (!painted)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    canvas->Unbind(wxEVT_PAINT, notePaint);
}

int RunSteps(cZonePainterFrame* frame, c_FileDialogAnswer& answer, const wxString& source, const wxString& target)
{
    Maximise(frame);
    answer.ShowDialogs();
    Measured("open", [&] { OpenMap(frame, answer, source); });
    cBiomeImageFrame* map = frame->GetActiveImageFrame();
    if (map == nullptr)
        return Fail("the map did not open");
    c_Canvas* canvas = map->GetCanvas();
    // An opened map shows at zoom 8; the drag is measured at 1.
    ChangeZoom(map, 1);
    Pump();
    PrintFigure("view_width", canvas->GetClientSize().x);
    PrintFigure("view_height", canvas->GetClientSize().y);
    if (canvas->GetZoom() != 1 || canvas->GetVisibleBegin() != wxPosition(0, 0))
        return Fail("the map does not show from its corner at zoom 1");

    Measured("paint", [&] { Drag(canvas); });
    Measured("zoom", [&] { ChangeZoom(map, 4); });
    Measured("fill", [&] { SendMenuEvent(frame, ID_FLOOD_FILL); });
    answer.SetPath(target);
    Measured("save", [&] { SendMenuEvent(frame, ID_SAVE_PNG); });
    // The session a user has ends here; what follows measures the drawing
    // at every level (which keeps reduced copies of the map) and the
    // overview's upkeep, on the saved map.
    PrintFigure("user_session_peak_mib", PeakMiB());
    if (const int failed = MeasureSaveBesidePainting(frame, map))
        return failed;
    ChangeZoom(map, 1);
    Pump();
    MeasureOverviewUpkeep(frame, map);
    MeasureLevels(canvas);
    return 0;
}

int RunSession(const wxString& source, const wxString& target)
{
    c_FileDialogAnswer answer;
    answer.Register();
    auto* frame = dynamic_cast<cZonePainterFrame*>(wxTheApp->GetTopWindow());
    if (frame == nullptr)
        return Fail("the program did not start");
    Pump();
    PrintFigure("start_peak_mib", PeakMiB());
    PrintResident("start");
    int result = 0;
    if (target.empty())
    {
        for (const char* figure : {"seconds", "seconds_again"})
        {
            PrintFigure(figure, SecondsOf([&] { OpenMap(frame, answer, source); }));
            if (frame->GetActiveImageFrame() == nullptr)
            {
                result = Fail("the map did not open");
                break;
            }
            SendMenuEvent(frame, ID_CLOSE_MAP);
            Pump();
        }
    }
    else
    {
        result = RunSteps(frame, answer, source, target);
    }
    frame->Destroy();
    Pump();
    PrintFigure("peak_mib", PeakMiB());
    return result;
}
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fputs("usage: zp_gui_session IN.png [OUT.png]\n", stderr);
        return 2;
    }
    // The file chooser reports the paths it was given in absolute form.
    wxFileName source = wxString::FromUTF8(argv[1]);
    source.MakeAbsolute();
    wxFileName target;
    if (argc == 3)
    {
        target = wxString::FromUTF8(argv[2]);
        target.MakeAbsolute();
    }
    // The program's own application object starts it as it always does.
    wxApp::SetInstance(new cApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv) || !wxTheApp->CallOnInit())
        return 1;
    const int result = RunSession(source.GetFullPath(), argc == 3 ? target.GetFullPath() : wxString());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
