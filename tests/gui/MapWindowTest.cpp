/*
 * Tests the map window and its size dialog through the events a user would cause. Most tests start
 * the frame, open a map with NewMap, send mouse, slider or menu events, and then read back image
 * pixels, pixels on screen, the log or the row under the map. Map sizes are in units of 1024
 * pixels, so NewMap(4) gives 4096 x 4096. Real wheel input and saves finish later than the call
 * that starts them, so those tests wait before they check. The dialog tests at the end need no
 * frame and queue their clicks before the modal loop starts.
 */
#include "GuiTestSupport.h"
#include "MapSizeAnswer.h"
#include "RealInput.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/MapSizeDialog.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>

namespace
{
void Click(c_Canvas* canvas, int x, int y)
{
    // Only the press is sent. A test that needs the stroke ended, as before an undo, sends
    // wxEVT_LEFT_UP itself.
    SendMouse(canvas, wxEVT_LEFT_DOWN, x, y, true);
}

// The pixels the brush changed compared with an all-black map, as a box.
wxRect PaintedBox(const wxImage& image, const wxRect& searchArea)
{
    // Stays empty when every pixel searched is black, so tests compare with wxRect() to say that
    // nothing was painted. Painting in black would not be noticed.
    wxRect box;
    // GetBottom and GetRight name the last row and column inside the area, so the + 1 is what
    // includes them.
    for (int y = searchArea.y; y < searchArea.GetBottom() + 1; ++y)
        for (int x = searchArea.x; x < searchArea.GetRight() + 1; ++x)
            if (!(PixelOf(image, x, y) == Rgb{0, 0, 0}))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

void MoveZoomSlider(cBiomeImageFrame* frame, int value)
{
    wxSlider* slider = frame->GetZoomSlider();
    // SetValue moves the slider without sending an event, so the frame hears of the change only
    // through the one sent by hand below.
    slider->SetValue(value);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetInt(value);
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
    Pump();
}

// What the canvas shows on screen once it has been wholly repainted.
wxImage Screenshot(c_Canvas* canvas, const wxSize& size)
{
    canvas->Refresh();
    return ShownPixels(canvas, size);
}

// Reads the bit depth from the PNG header: 8 signature bytes, 4 of chunk length, 4 of chunk type
// and 4 each for width and height put it at offset 24. A missing or shorter file leaves that byte
// 0, which fails a comparison with 8.
std::uint8_t PngBitDepth(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[25] = {};
    in.read(header, sizeof header);
    return static_cast<std::uint8_t>(header[24]);
}

// A tiny test picture on a map: a few coloured pixels to recognise.
wxImage PatternedMap(int side)
{
    wxImage map(side, side, true);
    map.SetRGB(0, 0, 250, 10, 10);
    map.SetRGB(1, 0, 10, 250, 10);
    map.SetRGB(0, 1, 10, 10, 250);
    map.SetRGB(side - 1, side - 1, 1, 2, 3);
    // Covers x 100 to 129 and y 200 to 219, which lies inside the 160 x 240 area that the drawing
    // test compares at zoom 1.
    map.SetRGB(wxRect(100, 200, 30, 20), 90, 80, 70);
    return map;
}
}

TEST_F(FrameTest, NewBiomeOpensABlackMapOfTheChosenSize)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Biome Image");
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 1);
    EXPECT_EQ(frame->GetZoomSlider()->GetId(), 11001);
    EXPECT_EQ(frame->GetZoomSlider()->GetMin(), 1);
    EXPECT_EQ(frame->GetZoomSlider()->GetMax(), 32);
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 1");
    const wxImage& image = frame->GetCanvas()->GetImage();
    EXPECT_EQ(image.GetSize(), wxSize(4096, 4096));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(PaintedBox(image, wxRect(0, 0, 4096, 4096)), wxRect());
    EXPECT_EQ(m_Frame->GetMapSize(), 4096u);
    EXPECT_EQ(LogText(), "Logging Data\nSelected Biome->New Biome Image\nSelected making a 4096 * 4096 map\n");
    // The new window starts with the frame's start colour and brush.
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), wxColour(0, 64, 0));
    EXPECT_TRUE(frame->GetCanvas()->GetBrushTip().HasBrush());
}

TEST_F(FrameTest, NewBiomeCancelledOpensNothing)
{
    StartFrame();
    // A 6K map is opened first, so that a cancel which reset the size or added a window would show
    // in the checks below.
    NewMap(6);
    {
        // The braces end the hook before the checks, and its destructor fails the test if no size
        // dialog came up.
        MapSizeAnswer cancel(0);
        SendMenu(m_Frame, ID_NEW_BIOME);
    }
    EXPECT_TRUE(LogText().EndsWith("Selected Biome->New Biome Image\nCancelled selecting a map size\n"));
    EXPECT_EQ(m_Frame->GetMapSize(), 6144u);
    EXPECT_EQ(m_Frame->GetClientWindow()->GetChildren().size(), 1u);
}

TEST_F(FrameTest, ClickStampsTheBrushWithItsHotspotUnderThePointer)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    canvas->ScrollToRowColumn(100, 200);
    Pump();
    ASSERT_EQ(canvas->GetVisibleBegin(), wxPosition(100, 200));
    // Rows come first in ScrollToRowColumn and wxPosition, so the view starts at x 200, y 100. The
    // click lands on image pixel (210, 120), and the square starts 8 less each way, at (202, 112).
    Click(canvas, 10, 20);
    // The built-in brush's white 40 x 40 square sits 8 pixels right of and
    // below the hotspot's top-left neighbourhood: (hotspot - 8) to (hotspot + 31).
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(0, 0, 600, 400)), wxRect(202, 112, 40, 40));
    EXPECT_EQ(PixelOf(canvas->GetImage(), 210, 120), (Rgb{0, 64, 0}));
}

TEST_F(FrameTest, ClickAtZoomFourMapsWholeZoomedPixels)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    MoveZoomSlider(frame, 4);
    c_Canvas* canvas = frame->GetCanvas();
    // At zoom 4 window pixels 4 to 7 all show image pixel 1, so this click and the one at (4, 4)
    // must stamp the same place. The square would run from -7 to 32, and clipping at 0 leaves 33
    // pixels.
    Click(canvas, 7, 7);
    // A plain wxImage assignment shares the pixel data, so Copy is needed to keep this result
    // apart from the blanking and the second stamp.
    const wxImage first = canvas->GetImage().Copy();
    wxImage blank(4096, 4096, true);
    // Blanks the map so that the second box can come only from the second click.
    canvas->GetImage().Paste(blank, 0, 0);
    Click(canvas, 4, 4);
    EXPECT_EQ(PaintedBox(first, wxRect(0, 0, 100, 100)), wxRect(0, 0, 33, 33));
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(0, 0, 100, 100)), wxRect(0, 0, 33, 33));
}

TEST_F(FrameTest, DragPaintsOnlyWithAButtonHeld)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    SendMouse(canvas, wxEVT_MOTION, 300, 300, false);
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(0, 0, 800, 800)), wxRect());
    // The two moves are 300 pixels apart and leave two separate stamps. The boxes below are
    // searched on either side of x 300, and a line painted between the stamps would widen both.
    SendMouse(canvas, wxEVT_MOTION, 100, 100, true);
    SendMouse(canvas, wxEVT_MOTION, 400, 100, true);
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(0, 0, 300, 300)), wxRect(92, 92, 40, 40));
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(300, 0, 300, 300)), wxRect(392, 92, 40, 40));
}

TEST_F(FrameTest, StampsAreClippedAtTheMapCorners)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    Click(canvas, 0, 0);
    // The square would cover -8 to 31 on each axis, and 0 to 31 is what remains of it.
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(0, 0, 100, 100)), wxRect(0, 0, 32, 32));
    canvas->ScrollToRowColumn(4095, 4095);
    Pump();
    // The view cannot scroll until the last pixel is its first one, so the click position is
    // worked out from where the scroll really stopped.
    const wxPosition first = canvas->GetVisibleBegin();
    Click(canvas, 4095 - static_cast<int>(first.GetColumn()), 4095 - static_cast<int>(first.GetRow()));
    // The hotspot is on 4095, so the square starts at 4087 and only 9 of its 40 pixels fit.
    EXPECT_EQ(PaintedBox(canvas->GetImage(), wxRect(4000, 4000, 96, 96)), wxRect(4087, 4087, 9, 9));
}

// The wheel turns the brush a step each notch, and the canvas passes it on
// so that the view still scrolls: real wheel input, as only the toolkit's
// own handling of an unhandled wheel event does the scrolling.
TEST_F(FrameTest, WheelTurnsTheBrushAndStillScrollsTheView)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    canvas->ScrollToRowColumn(100, 200);
    Pump();
    // Copied because the brush picture is replaced as the wheel turns it.
    const wxImage selected = canvas->GetBrushTip().Brush().image.Copy();
    auto brushIs = [canvas](const wxImage& picture) {
        const wxImage& now = canvas->GetBrushTip().Brush().image;
        // The sizes are compared first: && then keeps memcmp from reading past the end of the
        // smaller picture.
        return now.GetSize() == picture.GetSize()
               && memcmp(now.GetData(), picture.GetData(), picture.GetWidth() * picture.GetHeight() * 3u) == 0;
    };
    auto turn = [canvas](int notches) {
        const wxPosition before = canvas->GetVisibleBegin();
        EXPECT_TRUE(TurnWheel(canvas, wxPoint(50, 50), notches));
        // Wheel input arrives through the event queue, so the view moves some time after
        // TurnWheel. The result of the wait is not checked here; the position checks after each
        // turn catch a view that stood still.
        WaitUntil([&] { return canvas->GetVisibleBegin() != before; });
        Pump();
    };

    turn(-1);
    const wxPosition down = canvas->GetVisibleBegin();
    EXPECT_GT(down.GetRow(), 100u);
    EXPECT_EQ(down.GetColumn(), 200u);
    const wxImage turnedDown = canvas->GetBrushTip().Brush().image.Copy();
    EXPECT_FALSE(brushIs(selected));

    // A notch back must restore the selected brush byte for byte, so turning to and fro may not
    // wear the picture down.
    turn(1);
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(100, 200));
    EXPECT_TRUE(brushIs(selected));

    turn(1);
    // A notch up scrolls as far as a notch down did: if down had reached row 103, this would be
    // row 97.
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(100 - (down.GetRow() - 100), 200));
    const c_PaintBrush& turned = canvas->GetBrushTip().Brush();
    EXPECT_FALSE(brushIs(selected));
    EXPECT_FALSE(brushIs(turnedDown));
    EXPECT_GT(turned.image.GetWidth(), 64);
    // The hotspot stays at the middle of the enlarged picture, rounded down: a width of 91 would
    // give 45.
    EXPECT_EQ(turned.hotspotX, static_cast<std::uint32_t>(turned.image.GetWidth() / 2));
}

TEST_F(FrameTest, RowUnderTheMapShowsThePixelUnderThePointerAndItsBiome)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    // The stamp covers 92 to 131 on both axes, so the three other points tested lie outside it and
    // keep the colours set here.
    Click(canvas, 100, 100);
    canvas->GetImage().SetRGB(20, 20, 1, 2, 3);
    canvas->GetImage().SetRGB(21, 20, 255, 228, 119);
    const struct
    {
        int x, y;
        const char* pixel;
        const char* biome;
    } cases[] = {
        {100, 100, "X : 100  Y : 100", "Forest"},
        {10, 10, "X : 10  Y : 10", "Unpainted"},
        {20, 20, "X : 20  Y : 20", "Off palette"},
        {21, 20, "X : 21  Y : 20", "Desert"},
    };
    for (const auto& c : cases)
    {
        SendMouse(canvas, wxEVT_MOTION, c.x, c.y, false);
        EXPECT_EQ(frame->GetPointerText(), c.pixel);
        EXPECT_EQ(frame->GetBiomeText(), c.biome);
    }
    // Magnified and scrolled, the row names the image pixel, not the point
    // of the window.
    MoveZoomSlider(frame, 4);
    canvas->ScrollToRowColumn(20, 16);
    Pump();
    // Window x 23 at zoom 4 is 5 whole image pixels from the left edge, so column 16 + 5 = 21; y 0
    // is row 20. That is the Desert pixel set above.
    SendMouse(canvas, wxEVT_MOTION, 4 * 5 + 3, 0, false);
    EXPECT_EQ(frame->GetPointerText(), "X : 21  Y : 20");
    EXPECT_EQ(frame->GetBiomeText(), "Desert");
    // Once the pointer has left, both texts must be empty rather than keep the last pixel.
    SendMouse(canvas, wxEVT_LEAVE_WINDOW, 4 * 5 + 3, -1, false);
    EXPECT_EQ(frame->GetPointerText(), "");
    EXPECT_EQ(frame->GetBiomeText(), "");
    // Moves with no button held must only read the map: this pixel was pointed at and is still
    // black.
    EXPECT_EQ(PixelOf(canvas->GetImage(), 10, 10), (Rgb{0, 0, 0}));
}

TEST_F(FrameTest, RowNamesTheNewBiomeWhenThePixelUnderAStillPointerChanges)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    // This is the only move in the test. Each later change of the text has to come from the change
    // to the map itself.
    SendMouse(canvas, wxEVT_MOTION, 10, 10, false);
    EXPECT_EQ(frame->GetBiomeText(), "Unpainted");
    Click(canvas, 10, 10);
    EXPECT_EQ(frame->GetBiomeText(), "Forest");
    // Ends the stroke begun by the press before Undo is asked to take it back.
    SendMouse(canvas, wxEVT_LEFT_UP, 10, 10, false);
    SendMenu(m_Frame, ID_UNDO);
    EXPECT_EQ(frame->GetBiomeText(), "Unpainted");
    SendMenu(m_Frame, ID_REDO);
    EXPECT_EQ(frame->GetBiomeText(), "Forest");
    EXPECT_EQ(frame->GetPointerText(), "X : 10  Y : 10");
}

// The pointer stays put while the view moves or the palette changes under
// it: the row names the pixel that is now under it.
TEST_F(FrameTest, RowFollowsTheViewAndThePaletteUnderAStillPointer)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    const wxPoint pointer(50, 50);
    SendMouse(canvas, wxEVT_MOTION, pointer.x, pointer.y, false);
    wxPoint under = canvas->ImagePixelAt(pointer);
    // First checks that the change really put another pixel under the pointer, as otherwise an
    // unchanged text would pass. It then keeps that pixel as the starting point for the next
    // change, so the order of the calls matters.
    const auto expectRowFollows = [&](const char* change) {
        const wxPoint now = canvas->ImagePixelAt(pointer);
        EXPECT_NE(now, under) << change;
        under = now;
        EXPECT_EQ(frame->GetPointerText().ToStdString(), wxString::Format("X : %d  Y : %d", now.x, now.y).ToStdString())
            << change;
    };

    canvas->ScrollToRowColumn(100, 200);
    // The pixel returned is ignored; the call is made to have the canvas drawn at its new
    // position.
    ShownPixels(canvas, wxSize(1, 1));
    expectRowFollows("scroll bars");
    const wxPosition before = canvas->GetVisibleBegin();
    EXPECT_TRUE(TurnWheel(canvas, pointer, -1));
    EXPECT_TRUE(WaitUntil([&] { return canvas->GetVisibleBegin() != before; }));
    Pump();
    expectRowFollows("wheel");
    // The first visible pixel stays put, so the pointer at 50 goes from 50 image pixels past it to
    // 25.
    MoveZoomSlider(frame, 2);
    expectRowFollows("zoom");
    // An off-palette pixel far from the current view, so that finding it has to move the view.
    canvas->GetImage().SetRGB(3000, 3000, 1, 2, 3);
    SendMenu(m_Frame, ID_FIND_OFF_PALETTE);
    Pump(30);
    expectRowFollows("Find Off-Palette Pixels");

    // The real pointer, left on the map by the wheel, goes to the tool bar:
    // the map window laid out again for the new palette would otherwise
    // move the map under it, which the row rightly follows.
    EXPECT_TRUE(TurnWheel(m_Frame, wxPoint(5, -5), 0));
    EXPECT_TRUE(WaitUntil([&] { return frame->GetPointerText().empty(); }));
    // Find centres the view again if the canvas changes size before it is
    // next drawn: drawn now, the view stays.
    ShownPixels(canvas, wxSize(1, 1));
    under = canvas->ImagePixelAt(pointer);
    // A block of the colour: the tool bar built again for the new palette
    // may move the view a little under the pointer.
    canvas->GetImage().SetRGB(wxRect(under.x - 32, under.y - 32, 64, 64), 10, 20, 30);
    // The row was emptied when the pointer left, so it needs new moves, the last of them at the
    // pointer's own place.
    SendMouse(canvas, wxEVT_MOTION, pointer.x + 10, pointer.y, false);
    SendMouse(canvas, wxEVT_MOTION, pointer.x, pointer.y, false);
    EXPECT_EQ(frame->GetBiomeText(), "Off palette");
    const std::string path = File("swamp.pal");
    // A palette entry is a name followed by red, green and blue, here the block's colour. No mouse
    // event follows the load, so the text must change from Off palette to Swamp by itself.
    WriteWholeFile(path, "Swamp\n10\n20\n30\n");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PALETTE), ExpectFileDialog(path));
    Pump();
    EXPECT_EQ(frame->GetBiomeText(), "Swamp") << frame->GetPointerText() << " under " << under.x << "," << under.y;
}

TEST_F(FrameTest, ZoomSliderSetsZoomAndKeepsTheFirstVisiblePixel)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    canvas->ScrollToRowColumn(300, 500);
    Pump();
    // Goes to the slider's largest zoom and back, so that a first pixel lost to rounding on either
    // change would show at the end.
    MoveZoomSlider(frame, 32);
    EXPECT_EQ(canvas->GetZoom(), 32);
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 32");
    MoveZoomSlider(frame, 1);
    EXPECT_EQ(canvas->GetZoom(), 1);
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 1");
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(300, 500));
}

TEST_F(FrameTest, CanvasDrawsTheMapMagnifiedByTheZoom)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_Canvas* canvas = frame->GetCanvas();
    // Written straight into the image without telling the canvas, so the check relies on
    // Screenshot asking for a full repaint.
    canvas->GetImage().Paste(PatternedMap(4096), 0, 0);
    const wxSize area(160, 240);
    // Pixels outside the client area are not drawn, so a window too small for the comparison stops
    // the test here.
    ASSERT_GE(canvas->GetClientSize().x, area.x);
    ASSERT_GE(canvas->GetClientSize().y, area.y);
    for (int zoom : {1, 4})
    {
        MoveZoomSlider(frame, zoom);
        const wxImage shot = Screenshot(canvas, area);
        // At zoom 4 window columns 0 to 3 all show image column 0. ASSERT stops at the first wrong
        // pixel, where EXPECT could report up to 38400 of them for each zoom.
        for (int y = 0; y < area.y; ++y)
            for (int x = 0; x < area.x; ++x)
                ASSERT_EQ(PixelOf(shot, x, y), PixelOf(canvas->GetImage(), x / zoom, y / zoom))
                    << "zoom " << zoom << " at " << x << "," << y;
    }
}

// The map window keeps its last whole drawing of the view for the toolkit's
// repeated requests: each change of the map must still show at once.
TEST_F(FrameTest, ViewShowsEachChangeOfTheMapWithoutBeingAskedAgain)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    const wxSize view = canvas->GetClientSize();
    const Rgb black{0, 0, 0};
    const Rgb fillColour{10, 200, 30};
    // Also gives the canvas a drawing of the black map to keep, which is the stale picture the
    // later checks would catch. Screenshot is not used here because its Refresh would hide a
    // missing repaint.
    EXPECT_EQ(PixelOf(ShownPixels(canvas, view), 3, 3), black);
    canvas->SetPaintColour(wxColour(fillColour.r, fillColour.g, fillColour.b));
    SendMenu(m_Frame, ID_FLOOD_FILL);
    EXPECT_EQ(PixelOf(ShownPixels(canvas, view), 3, 3), fillColour);
    SendMenu(m_Frame, ID_UNDO);
    EXPECT_EQ(PixelOf(ShownPixels(canvas, view), 3, 3), black);
    SendMenu(m_Frame, ID_REDO);
    EXPECT_EQ(PixelOf(ShownPixels(canvas, view), 3, 3), fillColour);
}

TEST_F(FrameTest, FloodFillGivesEveryBlackPixelThePaintColour)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    Click(canvas, 100, 100);
    canvas->SetPaintColour(wxColour(10, 200, 30));
    // One step away from black: the fill must match black exactly, without any tolerance.
    canvas->GetImage().SetRGB(5, 5, 0, 0, 1);
    SendMenu(m_Frame, ID_FLOOD_FILL);
    const wxImage& image = canvas->GetImage();
    EXPECT_EQ(PixelOf(image, 100, 100), (Rgb{0, 64, 0}));
    EXPECT_EQ(PixelOf(image, 5, 5), (Rgb{0, 0, 1}));
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgb{10, 200, 30}));
    EXPECT_EQ(PixelOf(image, 4095, 4095), (Rgb{10, 200, 30}));
    EXPECT_TRUE(LogText().EndsWith("Selected Tools->Flood Fill\n"));
}

TEST_F(FrameTest, FloodFillWithoutAMapOnlyLogs)
{
    StartFrame();
    SendMenu(m_Frame, ID_FLOOD_FILL);
    EXPECT_EQ(LogText(), "Logging Data\nSelected Tools->Flood Fill\n");
}

TEST_F(FrameTest, SaveWithoutAMapDoesNothing)
{
    StartFrame();
    SendMenu(m_Frame, ID_SAVE_PNG);
    // Unlike Flood Fill, which logs its menu line even without a map, this command logs nothing.
    EXPECT_EQ(LogText(), "Logging Data\n");
}

TEST_F(FrameTest, SavedMapReadsBackWithTheSamePixels)
{
    StartFrame();
    NewMap(4);
    c_Canvas* canvas = ActiveCanvas();
    Click(canvas, 50, 60);
    const std::string path = File("painted.png");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(path));
    EXPECT_TRUE(LogText().EndsWith("Selected Biome->Save PNG File\n" + path + "\n"));
    // The save goes on after the menu command returns, so the file may be read only after this.
    // The log line above is already there before it.
    FinishSaves(m_Frame);
    EXPECT_EQ(PngBitDepth(path), 8);
    wxImage saved(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    ASSERT_EQ(saved.GetSize(), wxSize(4096, 4096));
    // wxImage holds 3 bytes for each pixel, so this compares the whole map.
    EXPECT_EQ(memcmp(saved.GetData(), canvas->GetImage().GetData(), 4096u * 4096u * 3u), 0);
}

TEST_F(FrameTest, FailedSaveKeepsThePreviousFileAndSaysSo)
{
    StartFrame();
    NewMap(4);
    // A folder in the way makes the final rename fail after the whole PNG
    // has been written.
    const std::string path = File("taken.png");
    ASSERT_TRUE(wxMkdir(path));
    // Shows later that the folder and its contents were left as they were.
    WriteWholeFile(path + "/keep.txt", "mine");
    c_ShownMessageBox shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(path));
    // The failure is reported when the save finishes, not by the menu command, so the message box
    // is expected here.
    wxTEST_DIALOG(FinishSaves(m_Frame), ExpectMessageBox(&shown));
    ExpectErrorBoxOfLoggedLine(shown, LogText(), "Error saving PNG file : " + path + " : ");
    EXPECT_EQ(ReadWholeFile(path + "/keep.txt"), "mine");
    // rfind with position 0 gives 0 only for a name that starts with the prefix, so this fails if
    // a temporary file of the save remains.
    for (const auto& entry : std::filesystem::directory_iterator(Dir()))
        EXPECT_NE(entry.path().filename().string().rfind(".zp-save", 0), 0u) << "left behind: " << entry.path();
}

TEST_F(FrameTest, OpenAcceptsAStandardSizeMap)
{
    StartFrame();
    const std::string path = File("map.png");
    ASSERT_TRUE(SaveFixturePng(PatternedMap(4096), path));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path));
    Pump(20);
    cBiomeImageFrame* frame = m_Frame->GetActiveImageFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), path);
    // The canvas draws at the zoom the slider shows.
    EXPECT_EQ(frame->GetZoomSlider()->GetValue(), 8);
    EXPECT_EQ(frame->GetCanvas()->GetZoom(), 8);
    EXPECT_EQ(frame->GetZoomText(), "Zoom : 8");
    const wxImage expected = PatternedMap(4096);
    EXPECT_EQ(memcmp(frame->GetCanvas()->GetImage().GetData(), expected.GetData(), 4096u * 4096u * 3u), 0);
    EXPECT_TRUE(LogText().EndsWith("Selected Biome->Load PNG File\n" + path + "\nX Size : 4096 \t Y Size : 4096\n"));
}

TEST_F(FrameTest, OpenRefusesFilesThatAreNotStandardMaps)
{
    StartFrame();
    struct Case
    {
        const char* name;
        int width, height;  // 0: not a PNG at all
        const char* logged;
    };
    const Case cases[] = {
        {"wide.png", 4096, 2048, "X Size : 4096 \t Y Size : 2048\n"},
        {"small.png", 2048, 2048, "X Size : 2048 \t Y Size : 2048\n"},
        {"text.png", 0, 0, "X Size : 0 \t Y Size : 0\n"},
    };
    for (const Case& c : cases)
    {
        const std::string path = File(c.name);
        // A file that is no PNG counts as 0 x 0 and is refused with the same message as a wrong
        // size.
        if (c.width == 0)
            WriteWholeFile(path, "this is not a picture");
        else
            ASSERT_TRUE(SaveFixturePng(wxImage(c.width, c.height, true), path));
        c_ShownMessageBox shown;
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path), ExpectMessageBox(&shown));
        EXPECT_EQ(shown.message, wxString::Format("Image size is does not match standard map sizes of 4K, 6K, 8K, "
                                                  "10K, 12K, 14K or 16K!!!\n Image size is X : %d   Y : %d\n",
                                                  c.width, c.height))
            << c.name;
        EXPECT_EQ(shown.caption, "ERROR MESSAGE") << c.name;
        // The information icon, and OK with a Help button beside it.
        EXPECT_EQ(shown.style & (wxICON_MASK | wxOK | wxCANCEL | wxYES_NO | wxHELP), wxICON_INFORMATION | wxOK | wxHELP)
            << c.name;
        EXPECT_TRUE(LogText().EndsWith(path + "\n" + c.logged + "Wrong Image Size : WILL NOT LOAD\n")) << c.name;
        EXPECT_EQ(m_Frame->GetActiveImageFrame(), nullptr) << c.name;
    }
}

// The size alone would pass: the refusal has to say what is wrong.
TEST_F(FrameTest, OpenRefusesAStandardSizeMapThatCannotBeDecodedAndSaysWhy)
{
    StartFrame();
    const std::string path = File("cut.png");
    ASSERT_TRUE(SaveFixturePng(PatternedMap(4096), path));
    const std::string whole = ReadWholeFile(path);
    // Takes off the 12-byte IEND chunk and 8 bytes before it. The header at the front is whole, so
    // the size still reads as 4096 x 4096 and the refusal has to come from decoding.
    WriteWholeFile(path, whole.substr(0, whole.size() - 20));

    c_ShownMessageBox shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path), ExpectMessageBox(&shown));
    EXPECT_EQ(shown.message.ToStdString(), "The PNG file " + path + " cannot be opened:\nthe file is cut short.");
    EXPECT_EQ(shown.caption, "ERROR MESSAGE");
    EXPECT_TRUE((shown.style & wxICON_ERROR) != 0);
    EXPECT_TRUE(LogText().EndsWith(path + "\nX Size : 4096 \t Y Size : 4096\nError loading PNG file : " + path
                                   + " : the file is cut short\n"));
    EXPECT_EQ(m_Frame->GetActiveImageFrame(), nullptr);
}

TEST_F(FrameTest, TwoMapWindowsKeepTheirOwnZoomAndColour)
{
    StartFrame();
    cBiomeImageFrame* first = NewMap(4);
    // Colour and zoom are changed before the second window opens, so a value shared between
    // windows would show up in it.
    first->GetCanvas()->SetPaintColour(wxColour(1, 2, 3));
    MoveZoomSlider(first, 5);
    cBiomeImageFrame* second = NewMap(4);
    ASSERT_NE(first, second);
    EXPECT_EQ(second->GetCanvas()->GetZoom(), 1);
    EXPECT_EQ(second->GetCanvas()->GetPaintColour(), wxColour(0, 64, 0));
    EXPECT_EQ(first->GetCanvas()->GetZoom(), 5);
    EXPECT_EQ(first->GetCanvas()->GetPaintColour(), wxColour(1, 2, 3));
}

// The map size dialog in a real modal loop, driven by queued clicks.
class MapSizeDialogTest : public ::testing::Test
{
protected:
    // Runs actions inside the dialog's modal loop and returns what ShowModal gave. The call is
    // queued first because ShowModal blocks until the dialog closes, so actions must end by
    // closing it or the test hangs.
    int RunWith(std::function<void(c_MapSizeDialog*)> actions)
    {
        auto* dialog = new c_MapSizeDialog(nullptr, wxID_ANY, "Select Map Size", wxPoint(64, 64), wxSize(300, 300),
                                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxTheApp->CallAfter([dialog, actions] { actions(dialog); });
        const int result = dialog->ShowModal();
        dialog->Destroy();
        // Destroy only marks a top-level window for deletion; handling events here lets it go
        // before the next dialog is made.
        Pump();
        return result;
    }

    static void Press(c_MapSizeDialog* dialog, int id)
    {
        ClickButton(dialog->FindWindow(id));
    }
};

TEST_F(MapSizeDialogTest, ReturnsTheChosenSizeOrZero)
{
    // With no radio button clicked, OK returns the preselected 4K.
    EXPECT_EQ(RunWith([](c_MapSizeDialog* d) { Press(d, ID_MAP_SIZE_OK); }), 4);
    // The later of two choices counts.
    EXPECT_EQ(RunWith([](c_MapSizeDialog* d) {
                  ChooseMapSize(d, ID_MAP_SIZE_12K);
                  ChooseMapSize(d, ID_MAP_SIZE_6K);
                  Press(d, ID_MAP_SIZE_OK);
              }),
              6);
    EXPECT_EQ(RunWith([](c_MapSizeDialog* d) {
                  ChooseMapSize(d, ID_MAP_SIZE_16K);
                  Press(d, ID_MAP_SIZE_CANCEL);
              }),
              0);
    // Closing the window acts as CANCEL and drops the chosen size.
    EXPECT_EQ(RunWith([](c_MapSizeDialog* d) {
                  ChooseMapSize(d, ID_MAP_SIZE_16K);
                  d->Close();
              }),
              0);
}

TEST_F(MapSizeDialogTest, LaysOutSevenSizesThenCancelAndOk)
{
    c_MapSizeDialog dialog(nullptr, wxID_ANY, "Select Map Size", wxPoint(64, 64), wxSize(300, 300),
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    const char* labels[] = {"4K", "6K", "8K", "10K", "12K", "14K", "16K", "CANCEL", "OK"};
    // Fixes the order of the ids as well as the labels: seven sizes, then CANCEL and OK, without
    // gaps. MapSizeAnswer works out its radio button id from this order.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dialog.FindWindow(ID_MAP_SIZE_4K + i)->GetLabel(), labels[i]);
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(ID_MAP_SIZE_4K), wxRadioButton)->GetValue());
    EXPECT_EQ(dialog.GetEscapeId(), ID_MAP_SIZE_CANCEL);
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FindWindow(ID_MAP_SIZE_OK));
    EXPECT_EQ(dialog.GetSize(), wxSize(300, 300));
}
