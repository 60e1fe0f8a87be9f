#include "GuiTestSupport.h"

#include "image/Canvas.h"

#include <wx/eventfilter.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
// Looks, at every event the library handles while a command runs, for a
// shown progress dialog among the top-level windows, and notes its title,
// the value it shows and whether the main frame could still be used. A
// dialog that is updated yields to the library, so an update cannot pass
// unseen.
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
    bool frameUsable = false;

private:
    wxWindow* m_Frame;
};
}

// Opening, saving and filling a map of 8K or more shows the operation's
// progress in an application-modal dialog; a 4K map shows none.
TEST_F(FrameTest, LongMapCommandsShowTheirProgressFrom8K)
{
    StartFrame();
    for (const int units : {4, 8})
    {
        SCOPED_TRACE(units * 1024);
        const bool expectProgress = units >= 8;
        NewMap(units);
        c_Canvas* canvas = ActiveCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->SetPaintColour(wxColour(10, 200, 30));
        const std::string path = File("map" + std::to_string(units) + ".png");
        struct Step
        {
            const char* name;
            wxString title;
            std::function<void()> run;
        };
        const Step steps[] = {
            {"fill", "Flood Fill", [&] { SendMenu(m_Frame, ID_FLOOD_FILL); }},
            {"save", "Saving " + path, [&] { wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(path)); }},
            {"open", "Opening " + path, [&] { wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path)); }},
        };
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.name);
            c_ProgressWatch watch(m_Frame);
            step.run();
            if (expectProgress)
            {
                EXPECT_EQ(watch.titles, std::set<std::string>{step.title.ToStdString()});
                EXPECT_TRUE(watch.ShowedProgressOnTheWay()) << watch.values.size() << " values seen";
                EXPECT_FALSE(watch.frameUsable);
            }
            else
            {
                EXPECT_TRUE(watch.titles.empty());
            }
        }
        // The map went through all three intact: filled, saved and read back.
        const wxImage& reopened = ActiveCanvas()->GetImage();
        ASSERT_EQ(reopened.GetWidth(), units * 1024);
        EXPECT_EQ(PixelOf(reopened, 0, 0), (Rgb{10, 200, 30}));
    }
}
