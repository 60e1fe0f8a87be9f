// A reference picture over a map, through the real frame: the colours on
// screen are the blend asked for, and the map, a saved file and Pick Colour
// never see the picture.
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/ReferenceWindow.h"
#include "raster/BlackMap.h"

#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace
{
const Rgb kReferenceTestForest{0, 64, 0};
const Rgb kReferenceTestPicture{200, 100, 50};
// Left of this column the map is Forest, right of it black.
constexpr int kReferenceTestForestColumns = 1024;

int Blend(int map, int picture, int pictureWeight)
{
    return (map * (256 - pictureWeight) + picture * pictureWeight + 128) >> 8;
}

Rgb Blend(const Rgb& map, const Rgb& picture, int pictureWeight)
{
    return Rgb{static_cast<unsigned char>(Blend(map.r, picture.r, pictureWeight)),
               static_cast<unsigned char>(Blend(map.g, picture.g, pictureWeight)),
               static_cast<unsigned char>(Blend(map.b, picture.b, pictureWeight))};
}

class ReferenceTest : public FrameTest
{
protected:
    // A 4K map, Forest on its left quarter, opened from a file.
    cBiomeImageFrame* OpenForestMap()
    {
        wxImage map = CreateBlackMap(4096);
        map.SetRGB(wxRect(0, 0, kReferenceTestForestColumns, 4096), kReferenceTestForest.r, kReferenceTestForest.g, kReferenceTestForest.b);
        EXPECT_TRUE(SaveFixturePng(map, File("map.png")));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(File("map.png")));
        Pump(20);
        return m_Frame->GetActiveImageFrame();
    }

    void ChooseReference(const wxImage& picture, const std::string& name = "picture.png")
    {
        ASSERT_TRUE(picture.SaveFile(File(name)));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_REFERENCE_IMAGE), ExpectFileDialog(File(name)));
        Pump(20);
    }

    c_ReferenceWindow* Window()
    {
        return dynamic_cast<c_ReferenceWindow*>(wxWindow::FindWindowByName("reference", m_Frame->GetActiveImageFrame()));
    }

    template <class Control, class Value>
    void Set(int id, wxEventType type, Value value)
    {
        auto* control = dynamic_cast<Control*>(Window()->FindWindow(id));
        ASSERT_NE(control, nullptr) << id;
        control->SetValue(value);
        wxCommandEvent event(type, id);
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
        Pump();
    }

    // As the menu shows it when it opens.
    bool ReferenceShownChecked()
    {
        IsMenuEnabled(m_Frame, "View", "Show Reference");
        return m_Frame->GetMenuBar()->IsChecked(ID_SHOW_REFERENCE);
    }

    Rgb ShownAt(int x, int y)
    {
        c_Canvas* canvas = ActiveCanvas();
        return PixelOf(ShownPixels(canvas, canvas->GetClientSize()), x, y);
    }

    // What the screen shows at (x, y) once it shows the colour expected, or
    // once about a second has passed: a change that shows at once is not
    // waited for as long as a repaint may take. Only for a change whose
    // colour differs from what the screen showed before.
    Rgb ShownOnceChanged(int x, int y, const Rgb& expected)
    {
        c_Canvas* canvas = ActiveCanvas();
        Rgb shown{};
        for (int i = 0; i < 100; ++i)
        {
            canvas->Update();
            Pump(1);
            wxBitmap pixel(1, 1);
            wxMemoryDC memory(pixel);
            wxClientDC client(canvas);
            memory.Blit(0, 0, 1, 1, &client, x, y);
            memory.SelectObject(wxNullBitmap);
            shown = PixelOf(pixel.ConvertToImage(), 0, 0);
            if (shown == expected)
                break;
            wxMilliSleep(10);
        }
        return shown;
    }
};

wxImage SolidPicture(int width, int height, const Rgb& colour)
{
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), colour.r, colour.g, colour.b);
    return picture;
}
}

// Above or below, at each opacity, shown or hidden, magnified and reduced:
// what the screen shows is the blend of the map and the picture.
TEST_F(ReferenceTest, TheScreenShowsTheBlendAskedFor)
{
    StartFrame();
    OpenForestMap();
    ChooseReference(SolidPicture(64, 64, kReferenceTestPicture));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_TRUE(IsMenuEnabled(m_Frame, "View", "Show Reference"));
    EXPECT_TRUE(ReferenceShownChecked());
    const struct
    {
        int opacity;
        bool above;
        int pictureWeight;
    } blends[] = {{50, true, 128}, {100, true, 256}, {0, true, 0}, {25, true, 64}, {25, false, 192}, {100, false, 0}};
    for (const int zoom : {ID_WHOLE_MAP, ID_ZOOM_IN})
    {
        SendMenu(m_Frame, zoom);
        for (const auto& blend : blends)
        {
            Set<wxSlider>(ID_REFERENCE_OPACITY, wxEVT_SLIDER, blend.opacity);
            Set<wxRadioButton>(blend.above ? ID_REFERENCE_ABOVE : ID_REFERENCE_BELOW, wxEVT_RADIOBUTTON, true);
            const Rgb expected = Blend(kReferenceTestForest, kReferenceTestPicture, blend.pictureWeight);
            EXPECT_EQ(ShownOnceChanged(20, 20, expected), expected)
                << blend.opacity << " % " << (blend.above ? "above" : "below") << " at " << ActiveCanvas()->GetZoomLevel().Text();
        }
    }
    // Hidden, the map shows as it is; shown again, as it was.
    SendMenu(m_Frame, ID_SHOW_REFERENCE);
    EXPECT_FALSE(ReferenceShownChecked());
    EXPECT_EQ(ShownAt(20, 20), kReferenceTestForest);
    SendMenu(m_Frame, ID_SHOW_REFERENCE);
    EXPECT_EQ(ShownAt(20, 20), Blend(kReferenceTestForest, kReferenceTestPicture, 0));
    Set<wxRadioButton>(ID_REFERENCE_ABOVE, wxEVT_RADIOBUTTON, true);
    EXPECT_EQ(ShownAt(20, 20), kReferenceTestPicture);
    ClickButton(Window()->FindWindow(ID_REFERENCE_REMOVE));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(ShownAt(20, 20), kReferenceTestForest);
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "View", "Show Reference"));
}

// Placed by its offset and size in map pixels: at zoom 8 the picture's
// left half is red and its right half blue, over map columns 100 to 299.
TEST_F(ReferenceTest, TheOffsetAndSizePlaceThePictureInMapPixels)
{
    StartFrame();
    OpenForestMap();
    wxImage picture = SolidPicture(2, 1, {255, 0, 0});
    picture.SetRGB(1, 0, 0, 0, 255);
    ChooseReference(picture);
    Set<wxSlider>(ID_REFERENCE_OPACITY, wxEVT_SLIDER, 100);
    Set<wxSpinCtrl>(ID_REFERENCE_X, wxEVT_SPINCTRL, 10);
    Set<wxSpinCtrl>(ID_REFERENCE_Y, wxEVT_SPINCTRL, 5);
    Set<wxSpinCtrl>(ID_REFERENCE_WIDTH, wxEVT_SPINCTRL, 20);
    Set<wxSpinCtrl>(ID_REFERENCE_HEIGHT, wxEVT_SPINCTRL, 30);
    // An opened map shows at 8, from its corner.
    const wxImage shown = ShownPixels(ActiveCanvas(), ActiveCanvas()->GetClientSize());
    EXPECT_EQ(PixelOf(shown, 8 * 10 - 1, 8 * 5 + 4), kReferenceTestForest);
    EXPECT_EQ(PixelOf(shown, 8 * 10, 8 * 5), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(shown, 8 * 20 - 1, 8 * 35 - 1), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(shown, 8 * 20, 8 * 20), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(shown, 8 * 30 - 1, 8 * 35 - 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(shown, 8 * 30, 8 * 20), kReferenceTestForest);
    EXPECT_EQ(PixelOf(shown, 8 * 20, 8 * 35), kReferenceTestForest);
    ClickButton(Window()->FindWindow(ID_REFERENCE_FIT));
    EXPECT_EQ(ShownAt(5, 5), (Rgb{255, 0, 0}));
}

// The picture is display only: the map stays unchanged and unmarked, a
// save writes the very bytes it wrote before, and Pick Colour takes the
// map's colour.
TEST_F(ReferenceTest, TheMapASavedFileAndPickColourNeverSeeIt)
{
    StartFrame();
    OpenForestMap();
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("before.png")));
    FinishSaves(m_Frame);
    ChooseReference(SolidPicture(64, 64, kReferenceTestPicture));
    Set<wxSlider>(ID_REFERENCE_OPACITY, wxEVT_SLIDER, 100);
    ASSERT_EQ(ShownAt(20, 20), kReferenceTestPicture);
    EXPECT_FALSE(m_Frame->GetActiveImageFrame()->IsModified());
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("after.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(ReadWholeFile(File("after.png")), ReadWholeFile(File("before.png")));

    // Desert first, so that picking Forest shows.
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10301));
    SendMenu(m_Frame, ID_TOOL_PICK_COLOUR);
    SendMouse(ActiveCanvas(), wxEVT_LEFT_DOWN, 20, 20, true);
    SendMouse(ActiveCanvas(), wxEVT_LEFT_UP, 20, 20, false);
    Pump();
    EXPECT_EQ(ActiveCanvas()->GetPaintColour(), wxColour(kReferenceTestForest.r, kReferenceTestForest.g, kReferenceTestForest.b));
    EXPECT_FALSE(m_Frame->GetActiveImageFrame()->IsModified());
}

// Kept with the map's file: the map opened again, in this run or the next,
// shows its picture as it was set.
TEST_F(ReferenceTest, AMapsReferenceComesBackWithTheMap)
{
    StartFrame();
    OpenForestMap();
    ChooseReference(SolidPicture(64, 64, kReferenceTestPicture));
    Set<wxSlider>(ID_REFERENCE_OPACITY, wxEVT_SLIDER, 30);
    Set<wxRadioButton>(ID_REFERENCE_BELOW, wxEVT_RADIOBUTTON, true);
    Set<wxSpinCtrl>(ID_REFERENCE_X, wxEVT_SPINCTRL, 7);
    SendMenu(m_Frame, ID_SHOW_REFERENCE);
    for (int run = 0; run < 2; ++run)
    {
        SendMenu(m_Frame, ID_CLOSE_MAP);
        ASSERT_EQ(m_Frame->GetActiveImageFrame(), nullptr);
        WithoutDialogs([&] { SendMenu(m_Frame, ID_RECENT_MAP_FIRST); });
        Pump(20);
        ASSERT_NE(m_Frame->GetActiveImageFrame(), nullptr);
        const c_ReferenceLayer& layer = ActiveCanvas()->GetDisplayOptions().reference;
        EXPECT_EQ(layer.file, File("picture.png"));
        EXPECT_EQ(layer.picture.GetSize(), wxSize(64, 64));
        c_ReferencePlacement expected = c_ReferencePlacement::Fitting(4096, 4096);
        expected.opacity = 30;
        expected.above = false;
        expected.x = 7;
        expected.shown = false;
        EXPECT_TRUE(layer.placement == expected) << "run " << run;
        m_Frame->Destroy();
        m_Frame = nullptr;
        Pump();
        StartFrame();
    }
}

// A picture the program cannot read is said so in the log window, and the
// map shows as it was.
TEST_F(ReferenceTest, APictureThatCannotBeReadIsReportedInTheLog)
{
    StartFrame();
    OpenForestMap();
    WriteWholeFile(File("broken.png"), "\x89PNG\r\n\x1a\n not really");
    WithoutDialogs([&] {
        wxTEST_DIALOG(SendMenu(m_Frame, ID_REFERENCE_IMAGE), ExpectFileDialog(File("broken.png")));
    });
    EXPECT_TRUE(LogText().Contains("Cannot show the reference image " + File("broken.png") + " : ")) << LogText();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(ActiveCanvas()->GetDisplayOptions().reference.picture.IsOk());
}
