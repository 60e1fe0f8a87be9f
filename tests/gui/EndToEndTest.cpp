#include "GuiTestSupport.h"
#include "BrushFixtures.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

// What a user does in one sitting: open a map, pick a colour and a brush,
// paint a stroke, fill the rest, save; then every saved pixel is checked.
TEST_F(FrameTest, OpenPaintFillAndSaveAMap)
{
    WriteWholeFile(File("zone_painter.pal"), "Forest\n0\n64\n0\nDesert\n255\n228\n119\nSwamp\n40\n90\n60\n");
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "block", "Block", 20, 10);
    WriteWholeFile(File("zone_painter.paintbrushes"), "dot.tbr\nblock.tbr\n");
    StartFrame();

    const int side = 4096;
    wxImage original(side, side, true);
    original.SetRGB(wxRect(0, 0, 200, 100), 200, 0, 0);
    original.SetRGB(wxRect(3000, 3000, 50, 50), 0, 0, 7);
    const std::string mapPath = File("map.png");
    ASSERT_TRUE(SaveFixturePng(original, mapPath));

    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(mapPath));
    Pump(20);
    cBiomeImageFrame* frame = m_Frame->GetActiveImageFrame();
    ASSERT_NE(frame, nullptr);
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10302));
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10401));

    // A drag across the top of the map, opened at zoom 8, from pixel
    // (15, 12) to (30, 12): the block brush's 10 x 10 white square lies 5
    // pixels left of and above its hotspot (10, 10).
    c_Canvas* canvas = frame->GetCanvas();
    ASSERT_EQ(canvas->GetZoom(), 8);
    DragLeft(canvas, {{15 * 8, 12 * 8}, {20 * 8 + 7, 12 * 8 + 3}, {30 * 8 + 2, 12 * 8 + 7}});
    SendMenu(m_Frame, ID_FLOOD_FILL);
    const std::string savedPath = File("painted.png");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(savedPath));
    FinishSaves(m_Frame);

    wxImage saved(savedPath, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    ASSERT_EQ(saved.GetSize(), wxSize(side, side));
    const wxRect stroke(15 - 5, 12 - 5, 30 - 15 + 10, 10);
    const Rgb swamp{40, 90, 60};
    // Through the pixel data: the image's accessors are calls into the
    // library, too slow for the 16 million pixels of both images.
    const unsigned char* before = original.GetData();
    const unsigned char* after = saved.GetData();
    long wrong = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x, before += 3, after += 3)
        {
            const Rgb was{before[0], before[1], before[2]};
            const bool painted = stroke.Contains(x, y) || was == Rgb{0, 0, 0};
            const Rgb expected = painted ? swamp : was;
            if (!(Rgb{after[0], after[1], after[2]} == expected) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << PixelOf(saved, x, y) << ", expected " << expected;
        }
    EXPECT_EQ(wrong, 0);
}
