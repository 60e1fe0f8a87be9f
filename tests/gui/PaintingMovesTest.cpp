#include "GuiTestSupport.h"
#include "RealInput.h"
#include "support/ShapeCentres.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/choicdlg.h>

#include <algorithm>
#include <functional>

// The everyday painting moves driven through the real frame: menu items by
// their labels, the keys as the frame hears them, mouse events on the canvas,
// and the pixels read from the map as Save PNG File writes it.
namespace
{
const Rgb kMovesForest{0, 64, 0};
const Rgb kMovesDesert{255, 228, 119};
const Rgb kMovesBlack{0, 0, 0};

// Answers the Paint Only On question with the given choices.
class ExpectColourChoice : public wxExpectModalBase<wxMultiChoiceDialog, ExpectColourChoice>
{
public:
    explicit ExpectColourChoice(std::vector<int> chosen) : m_Chosen(std::move(chosen)) {}

protected:
    int OnInvoked(wxMultiChoiceDialog* dialog) const override
    {
        wxArrayInt selections;
        for (int index : m_Chosen)
            selections.Add(index);
        dialog->SetSelections(selections);
        // What its OK button does before the dialog ends.
        dialog->TransferDataFromWindow();
        return wxID_OK;
    }

private:
    std::vector<int> m_Chosen;
};

void SendMouseWithShift(wxWindow* canvas, wxEventType type, wxPoint at, bool leftDown, bool shift)
{
    wxMouseEvent event(type);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = leftDown;
    event.m_shiftDown = shift;
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
}

void ShapeDrag(wxWindow* canvas, std::vector<wxPoint> points, bool shift = false)
{
    SendMouseWithShift(canvas, wxEVT_LEFT_DOWN, points.front(), true, shift);
    for (std::size_t i = 1; i < points.size(); ++i)
        SendMouseWithShift(canvas, wxEVT_MOTION, points[i], true, shift);
    SendMouseWithShift(canvas, wxEVT_LEFT_UP, points.back(), false, shift);
    Pump();
}

class PaintingMovesTest : public FrameTest
{
protected:
    c_Canvas* StartWithMap()
    {
        StartFrame();
        NewMap(4);
        c_Canvas* canvas = ActiveCanvas();
        // Zoom 1 from the corner: client points are map pixels.
        EXPECT_EQ(canvas->GetZoom(), 1);
        EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(0, 0));
        return canvas;
    }
    wxImage Saved(const std::string& name)
    {
        wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File(name)));
        FinishSaves(m_Frame);
        return wxImage(File(name), wxBITMAP_TYPE_PNG);
    }
    // A key as the frame first hears it, before any window has it: what the
    // X server would deliver, without waiting on it.
    void Key(int code, bool shift = false)
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.m_shiftDown = shift;
        key.SetEventObject(m_Frame);
        m_Frame->ProcessWindowEvent(key);
        Pump();
    }
    cBiomeImageFrame* Map() { return m_Frame->GetActiveImageFrame(); }
    // As the menu shows it when opened.
    bool OnlyOnUnpaintedChecked()
    {
        IsMenuEnabled(m_Frame, "Tools", "Paint Only On Unpainted");
        return m_Frame->GetMenuBar()->IsChecked(MenuId(m_Frame, "Tools", "Paint Only On Unpainted"));
    }
};

// The pixels in the part of the map that the shape may reach are exactly
// those whose centres it holds.
void ExpectShape(const wxImage& map, const wxRect& area, const std::function<bool(int, int)>& inside)
{
    int wrong = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
        {
            const bool painted = PixelOf(map, x, y) == kMovesForest;
            if (painted != inside(x, y) && ++wrong <= 5)
                ADD_FAILURE() << x << "," << y << (painted ? " painted" : " missed");
        }
}
}

TEST_F(PaintingMovesTest, BrushShapeAndSizeAreMadeFromTheMenuAndTheKeys)
{
    c_Canvas* canvas = StartWithMap();
    EXPECT_EQ(Map()->GetBrushText(), "Brush : 16 x 16 Pixel Solid Colour (40 px)");
    ChooseMenu(m_Frame, "Paint Tools", "Round Brush");
    EXPECT_EQ(Map()->GetBrushText(), "Brush : Round 40 px");
    Key(']');
    EXPECT_EQ(Map()->GetBrushText(), "Brush : Round 50 px");
    Key('[');
    Key('[');
    EXPECT_EQ(Map()->GetBrushText(), "Brush : Round 32 px");
    ChooseMenu(m_Frame, "Paint Tools", "Square Brush");
    EXPECT_EQ(Map()->GetBrushText(), "Brush : Square 32 px");
    SendMouse(canvas, wxEVT_MOTION, 300, 300, false);
    EXPECT_EQ(canvas->GetBrushOutline().bounds.width, 34) << "the outline follows at once";
    DragLeft(canvas, {{300, 300}});
    const wxImage map = Saved("square.png");
    EXPECT_EQ(PixelOf(map, 284, 284), kMovesForest);
    EXPECT_EQ(PixelOf(map, 315, 315), kMovesForest);
    EXPECT_EQ(PixelOf(map, 283, 300), kMovesBlack);
    EXPECT_EQ(PixelOf(map, 316, 300), kMovesBlack);
}

// E chooses the eraser, which paints Unpainted with the brush's shape;
// Shift+click joins the last stamp to the click in one step.
TEST_F(PaintingMovesTest, EraserAndShiftClickLines)
{
    c_Canvas* canvas = StartWithMap();
    DragLeft(canvas, {{100, 100}, {200, 100}});
    Key('E');
    EXPECT_EQ(Map()->GetToolText(), "Tool : Eraser");
    DragLeft(canvas, {{150, 100}});
    Key('B');
    DragLeft(canvas, {{300, 400}});
    ShapeDrag(canvas, {{700, 400}}, true);
    wxImage map = Saved("lines.png");
    EXPECT_EQ(PixelOf(map, 110, 100), kMovesForest);
    EXPECT_EQ(PixelOf(map, 150, 100), kMovesBlack) << "erased";
    for (int x = 300; x <= 700; x += 25)
        EXPECT_EQ(PixelOf(map, x, 400), kMovesForest) << "the line at " << x;
    ChooseMenu(m_Frame, "Edit", "Undo");
    map = Saved("undone.png");
    EXPECT_EQ(PixelOf(map, 500, 400), kMovesBlack) << "the line was one step";
    EXPECT_EQ(PixelOf(map, 300, 400), kMovesForest);
}

TEST_F(PaintingMovesTest, ShapesPaintThePixelsWhoseCentresTheyHold)
{
    c_Canvas* canvas = StartWithMap();
    Key('U');
    ShapeDrag(canvas, {{20, 30}, {60, 70}, {90, 50}});
    Key('U', true);
    EXPECT_EQ(Map()->GetToolText(), "Tool : Ellipse");
    ShapeDrag(canvas, {{200, 40}, {260, 80}, {300, 90}}, true);
    Key('P');
    const std::vector<c_PixelPoint> polygon = {{420, 20}, {520, 60}, {470, 150}, {400, 90}};
    for (const c_PixelPoint& corner : {polygon[0], polygon[1], polygon[2]})
        ShapeDrag(canvas, {{corner.x, corner.y}});
    SendMouseWithShift(canvas, wxEVT_LEFT_DOWN, {400, 90}, true, false);
    SendMouseWithShift(canvas, wxEVT_LEFT_UP, {400, 90}, false, false);
    SendMouseWithShift(canvas, wxEVT_LEFT_DCLICK, {400, 90}, true, false);
    SendMouseWithShift(canvas, wxEVT_LEFT_UP, {400, 90}, false, false);
    Key('L');
    const std::vector<c_PixelPoint> lasso = {{600, 20}, {700, 40}, {650, 120}, {610, 70}};
    ShapeDrag(canvas, {{600, 20}, {700, 40}, {650, 120}, {610, 70}});
    const wxImage map = Saved("shapes.png");
    ExpectShape(map, {0, 0, 150, 150}, [](int x, int y) { return x >= 20 && x <= 90 && y >= 30 && y <= 50; });
    // Shift made the ellipse a circle of the larger side, 101 pixels.
    ExpectShape(map, {180, 0, 160, 160}, [](int x, int y) { return CentreInEllipse({200, 40}, {300, 140}, x, y); });
    ExpectShape(map, {380, 0, 160, 170}, [&](int x, int y) { return CentreInPolygon(polygon, x, y); });
    ExpectShape(map, {580, 0, 140, 140}, [&](int x, int y) { return CentreInPolygon(lasso, x, y); });
}

TEST_F(PaintingMovesTest, PolygonKeysTakeBackAndDropCorners)
{
    c_Canvas* canvas = StartWithMap();
    Key('P');
    for (const wxPoint& corner : {wxPoint(100, 100), wxPoint(300, 100), wxPoint(100, 300), wxPoint(900, 900)})
        ShapeDrag(canvas, {corner});
    Key(WXK_BACK);
    Key(WXK_RETURN);
    ShapeDrag(canvas, {{500, 500}});
    ShapeDrag(canvas, {{600, 500}});
    Key(WXK_ESCAPE);
    const wxImage map = Saved("polygon.png");
    EXPECT_EQ(PixelOf(map, 150, 110), kMovesForest) << "closed without the corner taken back";
    EXPECT_EQ(PixelOf(map, 250, 250), kMovesBlack);
    EXPECT_EQ(PixelOf(map, 550, 500), kMovesBlack) << "dropped";
}

TEST_F(PaintingMovesTest, PaintOnlyOnProtectsEveryOtherColourAndTheRowSaysSo)
{
    c_Canvas* canvas = StartWithMap();
    DragLeft(canvas, {{100, 100}});
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Tools", "Paint Only On..."), ExpectColourChoice({0}));
    EXPECT_EQ(Map()->GetOnlyOnText(), "Only on : Unpainted");
    EXPECT_TRUE(OnlyOnUnpaintedChecked());
    ClickButton(m_Frame->FindWindow(10301));
    Key('U');
    ShapeDrag(canvas, {{50, 50}, {200, 200}});
    wxImage map = Saved("protected.png");
    EXPECT_EQ(PixelOf(map, 100, 100), kMovesForest) << "protected";
    EXPECT_EQ(PixelOf(map, 60, 60), kMovesDesert) << "unpainted was painted";

    Key('O', true);
    EXPECT_EQ(Map()->GetOnlyOnText(), "");
    EXPECT_FALSE(OnlyOnUnpaintedChecked());
    ShapeDrag(canvas, {{90, 90}, {110, 110}});
    map = Saved("free.png");
    EXPECT_EQ(PixelOf(map, 100, 100), kMovesDesert) << "no choice holds";
}

// Space held turns a drag into moving the view; the arrows move it a
// tenth and Home goes back to the corner. None of it paints.
TEST_F(PaintingMovesTest, TheViewMovesByHandAndByKeys)
{
    c_Canvas* canvas = StartWithMap();
    ASSERT_TRUE(HoldKey("space", true));
    ASSERT_TRUE(WaitUntil([] { return wxGetKeyState(WXK_SPACE); }));
    DragLeft(canvas, {{500, 500}, {400, 450}, {300, 400}});
    ASSERT_TRUE(HoldKey("space", false));
    ASSERT_TRUE(WaitUntil([] { return !wxGetKeyState(WXK_SPACE); }));
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(100, 200));
    const wxSize view = canvas->GetClientSize();
    Key(WXK_RIGHT);
    EXPECT_EQ(canvas->GetVisibleBegin().GetColumn(), size_t(200 + view.x / 10));
    Key(WXK_DOWN);
    EXPECT_EQ(canvas->GetVisibleBegin().GetRow(), size_t(100 + view.y / 10));
    Key(WXK_HOME);
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(0, 0));
    EXPECT_FALSE(Map()->IsModified()) << "the hand paints nothing";
}
