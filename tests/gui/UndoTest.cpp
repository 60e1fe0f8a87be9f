#include "GuiTestSupport.h"

#include "document/HistoryBudget.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstring>

namespace
{
bool SameRgb(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

bool CanChoose(cZonePainterFrame* frame, const char* label)
{
    return IsMenuEnabled(frame, "Edit", label);
}

// The boxes of the canvas's repaints, as they arrive.
class c_RepaintLog
{
public:
    explicit c_RepaintLog(wxWindow* canvas) : m_Canvas(canvas)
    {
        m_Canvas->Bind(wxEVT_PAINT, &c_RepaintLog::OnPaint, this);
    }
    ~c_RepaintLog() { m_Canvas->Unbind(wxEVT_PAINT, &c_RepaintLog::OnPaint, this); }

    std::vector<wxRect> boxes;

private:
    void OnPaint(wxPaintEvent& event)
    {
        boxes.push_back(m_Canvas->GetUpdateRegion().GetBox());
        event.Skip();
    }

    wxWindow* m_Canvas;
};
}

TEST_F(FrameTest, EditMenuUndoesAndRedoesStrokesAndFills)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    const wxImage black(4096, 4096, true);
    EXPECT_FALSE(CanChoose(m_Frame, "Undo"));
    EXPECT_FALSE(CanChoose(m_Frame, "Redo"));

    DragLeft(canvas, {{100, 100}, {300, 180}, {320, 400}});
    const wxImage stroked = canvas->GetImage().Copy();
    EXPECT_TRUE(CanChoose(m_Frame, "Undo"));
    EXPECT_FALSE(CanChoose(m_Frame, "Redo"));
    ChooseMenu(m_Frame, "Tools", "Flood Fill");
    const wxImage filled = canvas->GetImage().Copy();

    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_TRUE(SameRgb(canvas->GetImage(), stroked));
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_TRUE(SameRgb(canvas->GetImage(), black));
    EXPECT_FALSE(CanChoose(m_Frame, "Undo"));
    EXPECT_TRUE(CanChoose(m_Frame, "Redo"));
    ChooseMenu(m_Frame, "Edit", "Redo");
    ChooseMenu(m_Frame, "Edit", "Redo");
    EXPECT_TRUE(SameRgb(canvas->GetImage(), filled));
    EXPECT_FALSE(CanChoose(m_Frame, "Redo"));

    const std::string path = File("redone.png");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(path));
    FinishSaves(m_Frame);
    EXPECT_TRUE(SameRgb(wxImage(path, wxBITMAP_TYPE_PNG), filled));

    // A new stroke after an undo leaves nothing to redo.
    ChooseMenu(m_Frame, "Edit", "Undo");
    DragLeft(canvas, {{600, 600}});
    EXPECT_FALSE(CanChoose(m_Frame, "Redo"));
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_TRUE(SameRgb(canvas->GetImage(), stroked));
}

TEST_F(FrameTest, EachMapWindowHasItsOwnHistory)
{
    StartFrame();
    cBiomeImageFrame* first = NewMap(4);
    DragLeft(first->GetCanvas(), {{50, 50}});
    cBiomeImageFrame* second = NewMap(4);
    ASSERT_EQ(m_Frame->GetActiveImageFrame(), second);
    EXPECT_FALSE(CanChoose(m_Frame, "Undo"));
    // Undo with nothing to undo in the active map leaves the other alone.
    SendMenu(m_Frame, ID_UNDO);
    EXPECT_EQ(PixelOf(first->GetCanvas()->GetImage(), 50, 50), (Rgb{0, 64, 0}));
    first->Activate();
    Pump(20);
    ASSERT_EQ(m_Frame->GetActiveImageFrame(), first);
    EXPECT_TRUE(CanChoose(m_Frame, "Undo"));
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(PixelOf(first->GetCanvas()->GetImage(), 50, 50), (Rgb{0, 0, 0}));
}

TEST_F(FrameTest, AFastDragPaintsTheWholeSegmentAndRepaintsItOnce)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    SendMouse(canvas, wxEVT_LEFT_DOWN, 100, 100, true);
    c_RepaintLog repaints(canvas);
    // The new window's own repaints come first; wait until they are over.
    for (int quiet = 0, round = 0; quiet < 10 && round < 300; ++round)
    {
        const std::size_t before = repaints.boxes.size();
        Pump(1);
        wxMilliSleep(10);
        quiet = repaints.boxes.size() == before ? quiet + 1 : 0;
    }
    repaints.boxes.clear();
    SendMouse(canvas, wxEVT_MOTION, 400, 250, true);
    // The X server takes its time to ask for the repaint.
    for (int i = 0; i < 100 && repaints.boxes.empty(); ++i)
    {
        Pump(1);
        wxMilliSleep(10);
    }
    Pump();
    // The built-in brush paints 8 pixels before its hotspot to 31 after;
    // every pixel of the line gets a stamp, so the band has no gap.
    const wxImage& image = canvas->GetImage();
    for (int x = 100; x <= 400; ++x)
        ASSERT_EQ(PixelOf(image, x, 100 + (x - 100) / 2), (Rgb{0, 64, 0})) << x;
    EXPECT_EQ(PixelOf(image, 250, 250), (Rgb{0, 0, 0}));
    ASSERT_EQ(repaints.boxes.size(), 1u);
    // The first stamp painted columns and rows 92 to 131; the next stamps,
    // one row lower, add row 132 from column 93 on. The brush outline moved
    // to the pointer in the same repaint.
    const c_PixelRect outline = canvas->GetBrushOutline().bounds;
    EXPECT_EQ(repaints.boxes[0],
              wxRect(93, 93, 339, 189).Union(wxRect(outline.x, outline.y, outline.width, outline.height)));
    SendMouse(canvas, wxEVT_LEFT_UP, 400, 250, false);
}

TEST_F(FrameTest, TitleMarksUnsavedChangesUntilSavedOrUndone)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    EXPECT_EQ(frame->GetTitle(), "Biome Image");
    DragLeft(canvas, {{40, 40}, {90, 40}});
    EXPECT_EQ(frame->GetTitle(), "Biome Image *");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("saved.png")));
    FinishSaves(m_Frame);
    const wxString saved = File("saved.png");
    EXPECT_EQ(frame->GetTitle(), saved);
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(frame->GetTitle(), saved + " *");
    ChooseMenu(m_Frame, "Edit", "Redo");
    EXPECT_EQ(frame->GetTitle(), saved);
    // Painting over the stroke in its own colour changes nothing.
    DragLeft(canvas, {{40, 40}});
    EXPECT_EQ(frame->GetTitle(), saved);
    ChooseMenu(m_Frame, "Tools", "Flood Fill");
    EXPECT_EQ(frame->GetTitle(), saved + " *");
}

TEST_F(FrameTest, AChangeTooLargeToUndoClearsTheHistoryAndSaysSo)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    DragLeft(canvas, {{40, 40}});
    m_Frame->GetHistoryBudget()->SetLimit(2000);
    DragLeft(canvas, {{40, 100}, {1000, 900}});
    EXPECT_TRUE(LogText().EndsWith("Too large to undo, history cleared : Biome Image\n")) << LogText();
    EXPECT_FALSE(CanChoose(m_Frame, "Undo"));
    EXPECT_EQ(frame->GetTitle(), "Biome Image *");
}

// Undo or Redo chosen while the button is held ends the stroke there: the
// rest of the drag paints nothing until the button comes up, and a stroke
// that had outgrown the budget says that the history went.
TEST_F(FrameTest, UndoOrRedoMidDragEndsTheStrokeAndIgnoresTheRestOfTheDrag)
{
    const struct
    {
        const char* command;
        std::size_t limit;
        const char* logEnd;
    } cases[] = {
        {"Undo", c_HistoryBudget::kDefaultLimit, nullptr},
        {"Redo", c_HistoryBudget::kDefaultLimit, nullptr},
        {"Undo", 2000, "Too large to undo, history cleared : Biome Image\n"},
    };
    StartFrame();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.command) + " with a budget of " + std::to_string(c.limit));
        cBiomeImageFrame* frame = NewMap(4);
        c_Canvas* canvas = frame->GetCanvas();
        const std::size_t logged = LogText().length();
        DragLeft(canvas, {{40, 40}});
        ChooseMenu(m_Frame, "Edit", "Undo");
        m_Frame->GetHistoryBudget()->SetLimit(c.limit);
        const wxImage before = canvas->GetImage().Copy();

        SendMouse(canvas, wxEVT_LEFT_DOWN, 100, 300, true);
        SendMouse(canvas, wxEVT_MOTION, 1000, 900, true);
        ChooseMenu(m_Frame, "Edit", c.command);
        const wxImage after = canvas->GetImage().Copy();
        for (const int x : {1100, 1200, 1300})
            SendMouse(canvas, wxEVT_MOTION, x, 100, true);
        SendMouse(canvas, wxEVT_LEFT_UP, 1300, 100, false);
        EXPECT_TRUE(SameRgb(canvas->GetImage(), after));
        const wxPoint dragged = canvas->ImagePixelAt(wxPoint(1200, 100));
        EXPECT_EQ(PixelOf(canvas->GetImage(), dragged.x, dragged.y), (Rgb{0, 0, 0}));
        if (std::string(c.command) == "Undo")
        {
            EXPECT_EQ(SameRgb(after, before), c.logEnd == nullptr);
        }
        if (c.logEnd != nullptr)
        {
            EXPECT_NE(LogText().Mid(logged).Find(c.logEnd), wxNOT_FOUND) << LogText();
        }
        if (c.limit < c_HistoryBudget::kDefaultLimit)
        {
            const wxPoint stroked = canvas->ImagePixelAt(wxPoint(100, 300));
            EXPECT_FALSE(PixelOf(after, stroked.x, stroked.y) == (Rgb{0, 0, 0}));
        }
        // The next stroke paints again.
        DragLeft(canvas, {{100, 600}, {300, 600}});
        const wxPoint next = canvas->ImagePixelAt(wxPoint(200, 600));
        EXPECT_FALSE(PixelOf(canvas->GetImage(), next.x, next.y) == (Rgb{0, 0, 0}));
        frame->Close(true);
        Pump();
    }
}
