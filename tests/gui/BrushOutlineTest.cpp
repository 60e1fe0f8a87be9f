#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstring>
#include <vector>

namespace
{
// The boxes the canvas is asked to repaint, as they come.
struct c_Repaints
{
    explicit c_Repaints(wxWindow* canvas) : m_Canvas(canvas) { canvas->Bind(wxEVT_PAINT, &c_Repaints::OnPaint, this); }
    ~c_Repaints() { m_Canvas->Unbind(wxEVT_PAINT, &c_Repaints::OnPaint, this); }
    void OnPaint(wxPaintEvent& event)
    {
        boxes.push_back(m_Canvas->GetUpdateRegion().GetBox());
        event.Skip();
    }
    wxWindow* m_Canvas;
    std::vector<wxRect> boxes;
};

wxRect AsRect(const c_PixelRect& rect)
{
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

void Wheel(c_Canvas* canvas, const wxPoint& at, int rotation)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
    Pump();
}
}

// At zoom 1 the built-in brush paints 8 pixels before the pointer to 31
// after: the outline is white on those pixels' border and black just
// outside, drawn over the map without changing it, and gone with the
// pointer. Each move repaints only the old and the new outline.
TEST_F(FrameTest, BrushOutlineFollowsThePointerInTwoTonesAndLeavesTheMapAlone)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    const Rgb desert{237, 201, 175};
    ChangeMapPixels(canvas, {0, 0, 600, 600},
                    [&](wxImage& map) { map.SetRGB(wxRect(0, 0, 600, 600), desert.r, desert.g, desert.b); });
    const wxImage map = canvas->GetImage().Copy();
    SendMouse(canvas, wxEVT_MOTION, 300, 200, false);
    EXPECT_EQ(AsRect(canvas->GetBrushOutline().bounds), wxRect(291, 191, 42, 42));
    wxImage shown = ShownPixels(canvas, canvas->GetClientSize());
    const struct
    {
        int x, y;
        Rgb colour;
    } pixels[] = {{292, 210, {255, 255, 255}}, {291, 210, {0, 0, 0}},       {331, 210, {255, 255, 255}},
                  {332, 210, {0, 0, 0}},       {310, 192, {255, 255, 255}}, {310, 191, {0, 0, 0}},
                  {310, 231, {255, 255, 255}}, {310, 232, {0, 0, 0}},       {310, 210, desert},
                  {290, 210, desert}};
    for (const auto& p : pixels)
        EXPECT_EQ(PixelOf(shown, p.x, p.y), p.colour) << p.x << "," << p.y;

    LetPendingRepaintsFinish(canvas);
    {
        c_Repaints repaints(canvas);
        SendMouse(canvas, wxEVT_MOTION, 340, 260, false);
        ShownPixels(canvas, canvas->GetClientSize());
        ASSERT_FALSE(repaints.boxes.empty());
        const wxRect allowed = wxRect(291, 191, 42, 42).Union(wxRect(331, 251, 42, 42));
        for (const wxRect& box : repaints.boxes)
            EXPECT_TRUE(allowed.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, 340, -1, false);
    EXPECT_TRUE(canvas->GetBrushOutline().bounds.IsEmpty());
    shown = ShownPixels(canvas, canvas->GetClientSize());
    EXPECT_EQ(PixelOf(shown, 332, 270), desert);
    EXPECT_EQ(PixelOf(shown, 331, 270), desert);
    EXPECT_EQ(std::memcmp(map.GetData(), canvas->GetImage().GetData(), std::size_t(4096) * 4096 * 3), 0);
}

// At every level the outline is around the pointer; where the brush is
// under 3 screen pixels across (1/32: 40 pixels make 2) it is a cross of
// 9 x 9 on the pointer.
TEST_F(FrameTest, BrushOutlineShowsAtEveryLevelAndACrossWhenTiny)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    const wxPoint pointer(100, 80);
    for (const c_ZoomLevel& level : {c_ZoomLevel::Magnified(32), c_ZoomLevel::Magnified(3), c_ZoomLevel::Magnified(1),
                                     c_ZoomLevel::Reduced(2), c_ZoomLevel::Reduced(8), c_ZoomLevel::Reduced(16),
                                     c_ZoomLevel::Reduced(32)})
    {
        SCOPED_TRACE(level.Text());
        canvas->SetZoomLevel(level);
        SendMouse(canvas, wxEVT_MOTION, pointer.x, pointer.y, false);
        const c_BrushOutline& outline = canvas->GetBrushOutline();
        ASSERT_FALSE(outline.bounds.IsEmpty());
        EXPECT_TRUE(outline.bounds.Contains(pointer.x, pointer.y));
        EXPECT_EQ(outline.bounds.width == 9 && outline.bounds.height == 9, level == c_ZoomLevel::Reduced(32));
    }
}

// The tools other than the brush hide it; turning the brush with the wheel
// turns its outline.
TEST_F(FrameTest, BrushOutlineHidesOnRequestAndTurnsWithTheBrush)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    canvas->ScrollToRowColumn(500, 500);
    SendMouse(canvas, wxEVT_MOTION, 300, 200, false);
    const c_PixelRect upright = canvas->GetBrushOutline().bounds;
    canvas->ShowBrushOutline(false);
    EXPECT_TRUE(canvas->GetBrushOutline().bounds.IsEmpty());
    SendMouse(canvas, wxEVT_MOTION, 301, 200, false);
    EXPECT_TRUE(canvas->GetBrushOutline().bounds.IsEmpty());
    canvas->ShowBrushOutline(true);
    const c_PixelRect moved{upright.x + 1, upright.y, upright.width, upright.height};
    EXPECT_EQ(AsRect(canvas->GetBrushOutline().bounds), AsRect(moved));
    for (int i = 0; i < 8; ++i)
        Wheel(canvas, wxPoint(301, 200), 120);
    // A square turned by 0.8 radian covers a wider box.
    EXPECT_GT(canvas->GetBrushOutline().bounds.width, upright.width + 10);
}

// A menu opened from the keyboard holds the pointer, and the canvas is not
// told when it moves away meanwhile: opening the menu takes the outline
// away, and the next move over the canvas brings it back.
TEST_F(FrameTest, BrushOutlineGoesWhenAMenuOpens)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    SendMouse(canvas, wxEVT_MOTION, 300, 200, false);
    ASSERT_FALSE(canvas->GetBrushOutline().bounds.IsEmpty());
    wxMenuEvent opened(wxEVT_MENU_OPEN, 0, m_Frame->GetMenuBar()->GetMenu(0));
    opened.SetEventObject(m_Frame);
    m_Frame->ProcessWindowEvent(opened);
    EXPECT_TRUE(canvas->GetBrushOutline().bounds.IsEmpty());
    SendMouse(canvas, wxEVT_MOTION, 310, 200, false);
    EXPECT_FALSE(canvas->GetBrushOutline().bounds.IsEmpty());
}
