// The recovery journal on a machine whose cores are all busy (bench/run.sh
// runs two endless loops beside this): how long after the button's release
// each step is written and flushed to the disk.

#include "bench/Measure.h"
#include "bench/TestMap.h"
#include "document/HistoryBudget.h"

#include <chrono>
#include <thread>

namespace
{
const wxColour kColours[2] = {wxColour(0, 64, 0), wxColour(200, 30, 30)};

// The session drag from first, up to the button's release.
void DragUpToRelease(c_MapDocument& document, const c_BrushTip& tip, wxPoint first)
{
    bool pressed = false;
    for (const wxPoint& point : SessionDrag())
    {
        const c_PixelPoint pixel{first.x + point.x, first.y + point.y};
        if (pressed)
            document.ContinueStroke(tip, pixel);
        else
            document.StartStroke(tip, pixel);
        pressed = true;
    }
}
}

// Each step in a part of the map of its own, in one of two colours; the
// user pauses a moment before the next.
int JournalDelayCommand(int steps, const std::string& folder)
{
    if (steps < 1)
        return Fail("journal-delay needs at least one step");
    c_View view(16384);
    c_MapDocument document(view.map, std::make_shared<c_HistoryBudget>());
    document.SetJournal(std::make_unique<c_MapJournal>(folder + "/delay.journal",
                                                       c_JournalHead{c_MapSource::NewMap(16384), "bench"}));
    std::vector<double> delays;
    for (int step = 0; step < steps; ++step)
    {
        const wxPoint first((step % 10) * 1450, (step / 10 % 10) * 1500);
        DragUpToRelease(document, BuiltInBrushTip(kColours[step % 2]), first);
        bool written = false;
        delays.push_back(SecondsOf([&] {
            document.EndStroke();
            written = document.Journal()->Flush();
        }));
        if (!written)
            return Fail("the journal cannot be written in " + folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    PrintFigure("delay", Median(delays));
    PrintFigure("delay_worst", *std::max_element(delays.begin(), delays.end()));
    PrintFigure("steps", double(delays.size()));
    return 0;
}
