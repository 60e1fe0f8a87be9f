/*
 * Clicks the palette and brush buttons of the paint tool bar and checks which map windows take up
 * the choice. Palette and brush files are written before StartFrame, so the buttons exist once the
 * frame is up. A click acts on the active map alone; the frame's own colour and brush stay at
 * entry 0, and maps opened later start from those. One test reads real screen pixels instead of
 * asking the objects.
 */
#include "GuiTestSupport.h"
#include "BrushFixtures.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/dcscreen.h>
#include <wx/dcmemory.h>

namespace
{
wxWindow* ToolButton(cZonePainterFrame* frame, int id)
{
    return frame->GetPaintToolBar()->FindWindow(id);
}

// Entry i becomes button 10300 + i, so Swamp, entry 2, is behind 10302. Forest stays first because
// tests expect (0, 64, 0) as the starting colour.
std::string SixColourPalette()
{
    return "Forest\n0\n64\n0\nDesert\n255\n228\n119\nSwamp\n40\n90\n60\n"
           "Lava\n230\n40\n0\nIce\n180\n220\n255\nAsh\n90\n90\n90\n";
}

// The colour the screen shows at the middle of a window.
wxColour ScreenColourAtCentre(wxWindow* window)
{
    // Pending painting has to reach the screen before the pixel is read, or the copy could show
    // what was there earlier.
    window->Update();
    Pump(20);
    const wxRect rect = window->GetScreenRect();
    const wxPoint centre = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
    wxBitmap shot(1, 1);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, 1, 1, &screen, centre.x, centre.y);
    // The bitmap must be released from the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    const wxImage pixel = shot.ConvertToImage();
    return wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0));
}
}

TEST_F(FrameTest, PaletteButtonsShowTheirColoursOnScreen)
{
    WriteWholeFile(File("zone_painter.pal"), SixColourPalette());
    StartFrame();
    Pump(30);
    const wxColour expected[] = {{0, 64, 0}, {255, 228, 119}, {40, 90, 60}, {230, 40, 0}, {180, 220, 255}, {90, 90, 90}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ScreenColourAtCentre(ToolButton(m_Frame, 10300 + i)), expected[i]) << "button " << i;
}

TEST_F(FrameTest, PaletteClickColoursOnlyTheActiveMap)
{
    WriteWholeFile(File("zone_painter.pal"), SixColourPalette());
    StartFrame();
    cBiomeImageFrame* other = NewMap(4);
    cBiomeImageFrame* active = NewMap(4);
    // The map opened last is the active one; the checks on both maps below depend on it.
    ASSERT_EQ(m_Frame->GetActiveImageFrame(), active);
    ClickButton(ToolButton(m_Frame, 10302));
    // The logged number is the palette index, the button ID less 10300: 10302 logs 2.
    EXPECT_TRUE(LogText().EndsWith("Selected Event ID : 2\n"));
    EXPECT_EQ(active->GetCanvas()->GetPaintColour(), wxColour(40, 90, 60));
    EXPECT_EQ(other->GetCanvas()->GetPaintColour(), wxColour(0, 64, 0));
    EXPECT_EQ(m_Frame->GetPaintColour(), wxColour(0, 64, 0));

    // The stroke that follows paints in the picked colour.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.m_x = click.m_y = 50;
    click.m_leftDown = true;
    active->GetCanvas()->ProcessWindowEvent(click);
    EXPECT_EQ(PixelOf(active->GetCanvas()->GetImage(), 50, 50), (Rgb{40, 90, 60}));
    // A map opened afterwards starts with palette colour 0 again.
    EXPECT_EQ(NewMap(4)->GetCanvas()->GetPaintColour(), wxColour(0, 64, 0));
}

TEST_F(FrameTest, PaletteClickWithoutAMapOnlyLogs)
{
    StartFrame();
    ClickButton(ToolButton(m_Frame, 10301));
    EXPECT_EQ(LogText(), "Logging Data\nSelected Event ID : 1\n"
                         "Error Setting the Paint Colour because Biome_ImageFrame = nullptr!!!\n");
}

TEST_F(FrameTest, PaintBarClickGivesTheBrushToTheActiveMapOnly)
{
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "big", "Big", 16, 10);
    WriteWholeFile(File("zone_painter.paintbrushes"), "dot.tbr\nbig.tbr\n");
    StartFrame();
    // With no map open the click logs nothing, and though the index becomes 1, the next map still
    // starts with brush 0, Dot.
    ClickButton(ToolButton(m_Frame, 10401));
    EXPECT_EQ(m_Frame->GetPaintBrushIndex(), 1);
    EXPECT_EQ(LogText(), "Logging Data\n");
    cBiomeImageFrame* frame = NewMap(4);
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "Dot");
    ClickButton(ToolButton(m_Frame, 10401));
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "Big");
    EXPECT_EQ(m_Frame->GetPaintBrush().description, "Dot");
}

TEST_F(FrameTest, PalettesOfMoreThanAHundredColoursNeverReachThePaintBar)
{
    std::string palette;
    // Red equals the entry's index, so a colour read back tells which entry it came from: (99, 1,
    // 2) is entry 99.
    for (int i = 0; i < 130; ++i)
        palette += "Colour " + std::to_string(i) + "\n" + std::to_string(i) + "\n1\n2\n";
    WriteWholeFile(File("zone_painter.pal"), palette);
    StartFrame();
    wxToolBar* toolBar = m_Frame->GetPaintToolBar();
    // Entries 0 to 99 fill the IDs 10300 to 10399. Entry 100 would need 10400, which belongs to
    // the first brush, so the other 30 entries get no button.
    EXPECT_EQ(toolBar->GetToolsCount(), 100u + 1u + 1u);
    EXPECT_NE(ToolButton(m_Frame, 10399), nullptr);
    cBiomeImageFrame* frame = NewMap(4);
    ClickButton(ToolButton(m_Frame, 10399));
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), wxColour(99, 1, 2));
    // ID 10400 is the first brush, never palette entry 100.
    ClickButton(ToolButton(m_Frame, 10400));
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), wxColour(99, 1, 2));
    EXPECT_FALSE(LogText().Contains("Selected Event ID : 100"));
}
