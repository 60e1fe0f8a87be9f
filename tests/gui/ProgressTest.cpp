#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/LongWork.h"

#include <wx/eventfilter.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Looks, at every event the library handles while a command runs, for a
// shown progress dialog among the top-level windows, and notes its title,
// the value it shows, when it was first seen and whether the main frame
// could still be used. A dialog that is updated yields to the library, so
// an update cannot pass unseen.
class c_ProgressWatch : public wxEventFilter
{
public:
    explicit c_ProgressWatch(wxWindow* frame) : m_Frame(frame) { wxEvtHandler::AddFilter(this); }
    ~c_ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent&) override
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            // dynamic_cast: wxDynamicCast static_casts before it checks the
            // class, which UBSan rightly reports for any other window.
            auto* dialog = dynamic_cast<wxProgressDialog*>(window);
            if (dialog == nullptr || !dialog->IsShown())
                continue;
            if (values.empty())
                firstSeen = Clock::now() - m_Start;
            titles.insert(dialog->GetTitle().ToStdString());
            values.push_back(dialog->GetValue());
            frameUsable = frameUsable || m_Frame->IsEnabled();
        }
        return Event_Skip;
    }

    bool ShowedProgressOnTheWay() const
    {
        return std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; })
            && std::is_sorted(values.begin(), values.end());
    }

    std::set<std::string> titles;
    std::vector<int> values;
    Clock::duration firstSeen{};
    bool frameUsable = false;

private:
    wxWindow* m_Frame;
    Clock::time_point m_Start = Clock::now();
};
}

// Work that is over within 0.3 s shows no dialog flashing by; longer work
// shows it from its first progress report after that, and only for 8K maps
// or larger.
TEST_F(FrameTest, ProgressDialogAppearsOnlyForWorkStillRunningAfterADelay)
{
    StartFrame();
    const struct
    {
        const char* name;
        long mapSide;
        Clock::duration lasting;
        bool shown;
    } cases[] = {
        {"0.1 s on 8K", 8192, 100ms, false},
        {"0.8 s on 8K", 8192, 800ms, true},
        {"0.8 s on 4K", 4096, 800ms, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c_ProgressWatch watch(m_Frame);
        {
            c_LongWork work(m_Frame, "Working", c.mapSide);
            const ProgressCallback progress = work.Progress();
            const Clock::time_point start = Clock::now();
            for (Clock::duration spent{}; spent < c.lasting; spent = Clock::now() - start)
            {
                if (progress)
                    progress(static_cast<int>(100 * spent / c.lasting));
                std::this_thread::sleep_for(10ms);
            }
        }
        EXPECT_EQ(!watch.values.empty(), c.shown);
        if (c.shown)
        {
            EXPECT_GE(watch.firstSeen, 300ms);
            EXPECT_TRUE(watch.ShowedProgressOnTheWay());
            EXPECT_FALSE(watch.frameUsable);
        }
        Pump();
    }
}

// Opening, filling and waiting for the save of a map of 8K or more that
// still runs after 0.3 s shows the operation's progress in an
// application-modal dialog under its name; waiting a second for an 8K save
// always does. A 4K map shows none.
TEST_F(FrameTest, LongMapCommandsShowTheirProgressFrom8K)
{
    StartFrame();
    for (const int units : {4, 8})
    {
        SCOPED_TRACE(units * 1024);
        NewMap(units);
        c_Canvas* canvas = ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->SetPaintColour(wxColour(10, 200, 30));
        const std::string path = File("map" + std::to_string(units) + ".png");
        // Each step gives how long the work whose progress may show lasted.
        const auto timed = [](const std::function<void()>& work) {
            const Clock::time_point start = Clock::now();
            work();
            return Clock::now() - start;
        };
        struct Step
        {
            const char* name;
            wxString title;
            std::function<Clock::duration()> run;
        };
        const Step steps[] = {
            {"fill", "Flood Fill", [&] { return timed([&] { SendMenu(m_Frame, ID_FLOOD_FILL); }); }},
            // The save gives the window back at once; waiting for it, as
            // closing the map does, shows its progress. On a busy machine
            // the save may run on while the file dialog is still being
            // answered: only the wait counts.
            {"save", "Saving " + path,
             [&] {
                 wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(path));
                 return timed([&] { m_Frame->WaitForSave(m_Frame->GetActiveImageFrame()); });
             }},
            // Opened as a file named at start is, so that the time taken is
            // the opening's own, without the file dialog's.
            {"open", "Opening " + path,
             [&] { return timed([&] { m_Frame->OpenMapFiles(wxArrayString(1, wxString(path))); }); }},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.name);
            c_ProgressWatch watch(m_Frame);
            const Clock::duration lasted = step.run();
            const bool shown = !watch.values.empty();
            if (units >= 8 && step.name == std::string("save") && lasted >= 1s)
            {
                EXPECT_TRUE(shown) << "deflating 8K at level 9 takes seconds";
            }
            if (units < 8 || lasted < 300ms)
            {
                EXPECT_FALSE(shown);
                continue;
            }
            // Progress is reported many times a second while the work runs;
            // what follows it (the repaint, the overview) reports none, so
            // only a command that outlasts the delay by far must have shown it.
            if (lasted >= 3s)
            {
                EXPECT_TRUE(shown) << std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count() << " ms";
            }
            if (shown)
            {
                EXPECT_EQ(watch.titles, std::set<std::string>{step.title.ToStdString()});
                EXPECT_GE(watch.firstSeen, 300ms);
                EXPECT_TRUE(watch.ShowedProgressOnTheWay()) << watch.values.size() << " values seen";
                EXPECT_FALSE(watch.frameUsable);
            }
        }
        // The map went through all three intact: filled, saved and read back.
        const wxImage& reopened = ActiveCanvas()->GetImage();
        ASSERT_EQ(reopened.GetWidth(), units * 1024);
        EXPECT_EQ(PixelOf(reopened, 0, 0), (Rgb{10, 200, 30}));
    }
}

// A progress dialog's update lets the toolkit run while helper threads
// still write the map; a repaint then would read pixels being written. Each
// report here does what such an update does when the view needs redrawing.
TEST_F(FrameTest, FillRepaintsTheMapOnlyOnceItIsWritten)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    canvas->SetPaintColour(wxColour(10, 200, 30));
    canvas->Update();
    Pump();
    bool filling = false;
    int paintsWhileFilling = 0;
    int paintsAfter = 0;
    const auto countPaint = [&](wxPaintEvent& event) {
        ++(filling ? paintsWhileFilling : paintsAfter);
        event.Skip();
    };
    canvas->Bind(wxEVT_PAINT, countPaint);
    int reports = 0;
    filling = true;
    canvas->FloodFill([&](int) {
        ++reports;
        canvas->Refresh();
        canvas->Update();
        wxTheApp->Yield(true);
    });
    filling = false;
    for (int i = 0; i < 100 && paintsAfter == 0; ++i)
    {
        Pump(1);
        wxMilliSleep(10);
    }
    canvas->Unbind(wxEVT_PAINT, countPaint);

    EXPECT_GT(reports, 2);
    EXPECT_EQ(paintsWhileFilling, 0);
    EXPECT_GT(paintsAfter, 0) << "the filled map is shown";
    EXPECT_EQ(PixelOf(canvas->GetImage(), 0, 0), (Rgb{10, 200, 30}));
}
