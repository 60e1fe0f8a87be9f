#include "GuiTestSupport.h"
#include "RealInput.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/OverviewWindow.h"
#include "raster/PackedColour.h"
#include "support/BlockColours.h"

#include <X11/keysym.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// What the X server shows of the canvas once its repaints are done, read
// back from the window (a wxScreenDC read of the root window kept showing
// an older picture here).
wxImage ScreenPixels(c_Canvas* canvas)
{
    return ShownPixels(canvas, canvas->GetClientSize());
}

// Red and blue stripes a pixel high (a blend would be purple), a green and
// yellow chequer, and speckles of five colours on the rest.
void PaintTestPattern(wxImage& map)
{
    const std::uint32_t speckles[] = {PackColour(34, 139, 34), PackColour(237, 201, 175), PackColour(255, 0, 0),
                                      PackColour(0, 0, 255), PackColour(10, 10, 10)};
    std::mt19937 random(7);
    unsigned char* data = map.GetData();
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x, data += 3)
        {
            std::uint32_t colour = 0;
            if (x < 1024 && y < 1024)
                colour = y % 2 == 0 ? PackColour(255, 0, 0) : PackColour(0, 0, 255);
            else if (x < 2048 && y < 1024)
                colour = (x + y) % 2 == 0 ? PackColour(0, 255, 0) : PackColour(255, 255, 0);
            else if (y < 2048)
                colour = speckles[random() % 5];
            else
                colour = x < 2000 ? PackColour(90, 80, 70) : PackColour(0, 0, 0);
            data[0] = RedOf(colour);
            data[1] = GreenOf(colour);
            data[2] = BlueOf(colour);
        }
}

void TurnWheelWithControl(c_Canvas* canvas, const wxPoint& at, int rotation)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_controlDown = true;
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
    Pump();
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
           && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}
}

// "View" comes right after "Edit"; its items carry their keys.
TEST_F(FrameTest, ViewMenuFollowsEditWithTheZoomCommandsAndTheirKeys)
{
    StartFrame();
    wxMenuBar* bar = m_Frame->GetMenuBar();
    ASSERT_EQ(bar->FindMenu("View"), bar->FindMenu("Edit") + 1);
    const struct
    {
        const char* label;
        int id;
        const char* accel;
    } items[] = {{"Zoom In", 12200, "Ctrl++"}, {"Zoom Out", 12201, "Ctrl+-"}, {"Whole Map", 12202, "Ctrl+0"}};
    for (const auto& item : items)
    {
        SCOPED_TRACE(item.label);
        EXPECT_EQ(MenuId(m_Frame, "View", item.label), item.id);
        std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(item.id)->GetAccel());
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(accel->ToString(), item.accel);
        EXPECT_FALSE(IsMenuEnabled(m_Frame, "View", item.label));
    }
    NewMap(4);
    EXPECT_TRUE(IsMenuEnabled(m_Frame, "View", "Whole Map"));
}

// Zoom Out goes below 1 step by step, the row and the slider following;
// Zoom In comes back; the slider sets a magnification again.
TEST_F(FrameTest, ZoomOutAndInStepThroughTheLevelsShownInTheRow)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    const char* outward[] = {"1/2", "1/4", "1/8", "1/16", "1/32", "1/32"};
    for (const char* level : outward)
    {
        ChooseMenu(m_Frame, "View", "Zoom Out");
        EXPECT_EQ(frame->GetZoomText(), wxString("Zoom : ") + level);
        EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 1);
        EXPECT_EQ(canvas->GetZoom(), 1);
    }
    ChooseMenu(m_Frame, "View", "Zoom In");
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 1/16");
    for (int i = 0; i < 5; ++i)
        ChooseMenu(m_Frame, "View", "Zoom In");
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 2");
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 2);
    ChooseMenu(m_Frame, "View", "Whole Map");
    wxSlider* slider = frame->GetZoomSlider();
    slider->SetValue(5);
    wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
    moved.SetInt(5);
    moved.SetEventObject(slider);
    slider->ProcessWindowEvent(moved);
    Pump();
    EXPECT_EQ(canvas->GetZoomLevel(), c_ZoomLevel::Magnified(5));
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 5");
}

// The keys are typed for real, through the toolkit's handling of the menu
// keys.
TEST_F(FrameTest, ZoomKeysWorkAsTyped)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    const wxPoint inside(20, 20);
    const struct
    {
        unsigned long keysym;
        bool shift;
        const char* level;
    } keys[] = {{XK_minus, false, "1/2"}, {XK_minus, false, "1/4"}, {XK_equal, false, "1/2"},
                {XK_equal, true, "1"},    {XK_0, false, "1/8"},     {XK_KP_Add, false, "1/4"}};
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key.level);
        ASSERT_TRUE(PressControlKey(canvas, inside, key.keysym, key.shift));
        EXPECT_TRUE(WaitUntil([&] { return frame->GetZoomText() == wxString("Zoom : ") + key.level; }))
            << frame->GetZoomText();
    }
}

// Whole Map picks the largest level at which all of the map is in view:
// the next level in no longer shows it all. The overview outlines it all.
TEST_F(FrameTest, WholeMapShowsAllOfTheMapAtTheLargestLevelThatDoes)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    canvas->SetZoom(8);
    canvas->ScrollToRowColumn(1000, 2000);
    Pump();
    ChooseMenu(m_Frame, "View", "Whole Map");
    const c_PixelRect whole{0, 0, 4096, 4096};
    EXPECT_EQ(canvas->VisibleImageRect(), whole);
    const c_ZoomLevel level = canvas->GetZoomLevel();
    EXPECT_TRUE(level.IsReduced());
    EXPECT_EQ(frame->GetZoomText(), "Zoom : " + level.Text());
    const wxSize view = canvas->GetClientSize();
    EXPECT_GT(4096 / (level.BlockSide() / 2), std::min(view.x, view.y));
    const wxSize overview = frame->GetOverview()->GetOverview().Picture().GetSize();
    EXPECT_EQ(frame->GetOverview()->GetOutline(), wxRect(overview));
}

namespace
{
// The blocks of a view of columns x rows that are held to the plain answer:
// whole rows and columns at the view's edges and at seeded places between
// (a fault along a line of blocks, such as a seam between the pieces a view
// is drawn in, crosses every one of them), and a seeded sample of single
// blocks. Checking every block of every level took seconds.
std::vector<wxPoint> BlocksToCheck(int columns, int rows, std::mt19937& random)
{
    std::vector<int> lineRows{0, 1, rows - 2, rows - 1};
    std::vector<int> lineColumns{0, 1, columns - 2, columns - 1};
    for (int i = 0; i < 6; ++i)
    {
        lineRows.push_back(static_cast<int>(random() % rows));
        lineColumns.push_back(static_cast<int>(random() % columns));
    }
    std::vector<wxPoint> blocks;
    for (const int y : lineRows)
        for (int x = 0; x < columns; ++x)
            blocks.emplace_back(x, y);
    for (const int x : lineColumns)
        for (int y = 0; y < rows; ++y)
            blocks.emplace_back(x, y);
    for (int i = 0; i < 3000; ++i)
        blocks.emplace_back(static_cast<int>(random() % columns), static_cast<int>(random() % rows));
    return blocks;
}
}

// Below 1 every screen pixel shows the most common colour of its map
// block, read back from the screen: stripes of red and blue show red or
// blue, never a blend; a chequer of green and yellow shows one of them.
TEST_F(FrameTest, BelowOneTheScreenShowsOnlyColoursOfTheMapBlockByBlock)
{
    // The pattern needs 2048 pixels; the smallest map has room for it.
    constexpr int side = 4096;
    StartFrame();
    NewMap(side / 1024);
    c_Canvas* canvas = ActiveCanvas();
    ChangeMapPixels(canvas, {0, 0, side, side}, PaintTestPattern);
    const wxImage& map = canvas->GetImage();
    std::mt19937 random(11);
    for (int blockSide : {2, 4, 8, 16, 32})
    {
        SCOPED_TRACE(testing::Message() << "1/" << blockSide);
        ChooseMenu(m_Frame, "View", "Zoom Out");
        ASSERT_EQ(canvas->GetZoomLevel(), c_ZoomLevel::Reduced(blockSide));
        canvas->Refresh();
        const wxImage shown = ScreenPixels(canvas);
        const wxPosition first = canvas->GetVisibleBegin();
        const int columns = std::min(shown.GetWidth(), side / blockSide - static_cast<int>(first.GetColumn()));
        const int rows = std::min(shown.GetHeight(), side / blockSide - static_cast<int>(first.GetRow()));
        for (const wxPoint& block : BlocksToCheck(columns, rows, random))
        {
            const int left = (static_cast<int>(first.GetColumn()) + block.x) * blockSide;
            const int top = (static_cast<int>(first.GetRow()) + block.y) * blockSide;
            ASSERT_EQ(PackedColourAt(shown, block.x, block.y), MostCommonOfBlock(map, left, top, blockSide))
                << "at " << block.x << "," << block.y;
        }
        EXPECT_EQ(PackedColourAt(shown, 0, 0), PackColour(255, 0, 0));
    }
}

// Ctrl+wheel zooms one level about the pointer: the map pixel under it
// stays under it (below 1, in the block under it); the brush does not turn.
TEST_F(FrameTest, ControlWheelZoomsAboutThePixelUnderThePointer)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(8);
    c_Canvas* canvas = frame->GetCanvas();
    canvas->SetZoom(4);
    const wxPoint pointer(301, 157);
    canvas->ScrollToRowColumn(2000 - pointer.y / 4, 2000 - pointer.x / 4);
    Pump();
    const wxImage brush = canvas->GetBrushTip().Brush().image.Copy();
    const wxPoint pixel = canvas->ImagePixelAt(pointer);
    ASSERT_EQ(pixel, wxPoint(2000, 2000));
    const struct
    {
        int rotation;
        const char* level;
    } turns[] = {{-120, "2"}, {-120, "1"}, {-120, "1/2"}, {-120, "1/4"}, {120, "1/2"}, {120, "1"}, {120, "2"}};
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.level);
        const wxPoint before = canvas->ImagePixelAt(pointer);
        const int sideBefore = canvas->GetZoomLevel().BlockSide();
        TurnWheelWithControl(canvas, pointer, turn.rotation);
        EXPECT_EQ(frame->GetZoomText(), wxString("Zoom : ") + turn.level);
        // The larger of the two cells under the pointer holds the other.
        const int side = std::max(sideBefore, canvas->GetZoomLevel().BlockSide());
        const wxPoint under = canvas->ImagePixelAt(pointer);
        EXPECT_EQ(under.x / side, before.x / side);
        EXPECT_EQ(under.y / side, before.y / side);
    }
    EXPECT_TRUE(SameImage(canvas->GetBrushTip().Brush().image, brush));
}

// At 1/4 a click stamps the brush with its hotspot on the middle pixel of
// the block under the pointer; the row names that pixel; the screen shows
// the paint at once, block by block.
TEST_F(FrameTest, PaintingAndThePointerRowWorkBelowOne)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(8);
    c_Canvas* canvas = frame->GetCanvas();
    ChooseMenu(m_Frame, "View", "Zoom Out");
    ChooseMenu(m_Frame, "View", "Zoom Out");
    canvas->ScrollToRowColumn(100, 200);
    Pump();
    const wxImage before = ScreenPixels(canvas);
    SendMouse(canvas, wxEVT_MOTION, 50, 30, false);
    EXPECT_EQ(frame->GetPointerText(), "X : 1002  Y : 522");
    SendMouse(canvas, wxEVT_LEFT_DOWN, 50, 30, true);
    SendMouse(canvas, wxEVT_LEFT_UP, 50, 30, false);
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, 50, -1, false);
    const wxImage& map = canvas->GetImage();
    const std::uint32_t paint = PackedColourOf(canvas->GetPaintColour());
    for (int y = 500; y < 560; ++y)
        for (int x = 980; x < 1040; ++x)
            ASSERT_EQ(PackedColourAt(map, x, y) == paint, x >= 994 && x < 1034 && y >= 514 && y < 554) << x << "," << y;
    const wxImage after = ScreenPixels(canvas);
    EXPECT_EQ(PackedColourAt(before, 50, 30), kPackedBlack);
    // Blocks of 4 from map column 992: the stamp covers half of the first
    // and of the last, whose first pixel decides the tie.
    const struct
    {
        int x;
        std::uint32_t colour;
    } columns[] = {{48, kPackedBlack}, {49, paint}, {50, paint}, {58, paint}, {59, kPackedBlack}};
    for (const auto& column : columns)
        EXPECT_EQ(PackedColourAt(after, column.x, 30), column.colour) << column.x;
}

// Find Off-Palette Pixels brings the pixel into view at any level.
TEST_F(FrameTest, FindOffPalettePixelsCentresTheViewBelowOne)
{
    StartFrame();
    NewMap(8);
    c_Canvas* canvas = ActiveCanvas();
    canvas->GetImage().SetRGB(4500, 4100, 1, 2, 3);
    ChooseMenu(m_Frame, "View", "Zoom Out");
    ChooseMenu(m_Frame, "View", "Zoom Out");
    ASSERT_FALSE(canvas->VisibleImageRect().Contains(4500, 4100));
    ChooseMenu(m_Frame, "Tools", "Find Off-Palette Pixels");
    Pump(20);
    const c_PixelRect view = canvas->VisibleImageRect();
    EXPECT_NEAR(view.x + view.width / 2, 4500, 8);
    EXPECT_NEAR(view.y + view.height / 2, 4100, 8);
}
