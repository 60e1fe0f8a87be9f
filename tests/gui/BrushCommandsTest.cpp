#include "GuiTestSupport.h"
#include "BrushFixtures.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <iostream>

TEST_F(FrameTest, LoadPaintBrushAddsAButtonAndRebindsEveryId)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    const std::string path = WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BRUSH), ExpectFileDialog(path));
    EXPECT_EQ(m_Frame->GetPaintBrushList().Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBarCount(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBrush().description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "16 x 16 Pixel Solid Colour");
    const wxString log = LogText();
    EXPECT_TRUE(log.Contains("Loading Brush File : " + path + "\nCurrent Paint Tools Count : 2\nRecreating the toolbar \n"));
    EXPECT_TRUE(log.Contains("PaintBar Already Exists and the button count is : 2\n"
                             "Unbound event for button ID : 10400\nUnbound event for button ID : 10401\n"
                             "PaintBar Button ADDED ID : 10400\nPaintBar Button ADDED ID : 10401\n"));
    // The palette bar's start-up binding stays and still answers once.
    EXPECT_FALSE(log.Contains("PaletteBar Already Exists"));
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10401));
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "Dot");
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10303));
    EXPECT_EQ(LogText(), log + "Selected Event ID : 3\n");
}

TEST_F(FrameTest, SavePaintBrushSavesTheSelectedBrush)
{
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "big", "Big", 16, 10);
    WriteWholeFile(File("zone_painter.paintbrushes"), "dot.tbr\nbig.tbr\n");
    StartFrame();
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10401));
    const std::string path = File("copy.tbr");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path));
    EXPECT_TRUE(ReadWholeFile(path).find("[DESCRIPTION] Big\n") == 0) << ReadWholeFile(path);
    EXPECT_TRUE(LogText().EndsWith("Saving Brush File : " + path + "\n"));
}

TEST_F(FrameTest, SaveBuiltInBrushMakesItsPictureBeside)
{
    StartFrame();
    const std::string path = File("square.tbr");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path));
    EXPECT_EQ(ReadWholeFile(path), "[DESCRIPTION] 16 x 16 Pixel Solid Colour\n[TYPE] 1\n[DATA_FILENAME] " + File("square.PNG")
                                       + "\n[IMAGESIZE_X] 64\n[IMAGESIZE_Y] 64\n[HOTSPOT_X] 32\n[HOTSPOT_Y] 32\n[RESERVED] \n");
    wxImage picture(File("square.PNG"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(PixelOf(picture, 24, 24), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelOf(picture, 23, 23), (Rgb{0, 0, 0}));
}

TEST_F(FrameTest, FailedBrushSaveIsLoggedAndRebuildsTheToolBar)
{
    StartFrame();
    const std::string path = File("brush.txt");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path));
    EXPECT_TRUE(LogText().Contains("Saving Brush File : " + path + "\nError Saving Brush : " + path
                                   + "\nRecreating the toolbar \n"));
}

TEST_F(FrameTest, LoadPaintBarReplacesTheBrushes)
{
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "big", "Big", 16, 10);
    StartFrame();
    const std::string path = File("two.toolbar");
    WriteWholeFile(path, "dot.tbr\nmissing.tbr\nbig.tbr\n");
    testing::internal::CaptureStderr();
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BAR), ExpectFileDialog(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading a brush : missing.tbr"), std::string::npos);
    ASSERT_EQ(m_Frame->GetPaintBrushList().Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBrushList().brushes[0].description, "Dot");
    EXPECT_EQ(m_Frame->GetPaintBarCount(), 2u);
    EXPECT_TRUE(LogText().Contains("Loading Paint Brush Tool Bar : " + path + "\nCurrent Paint Tools Count : 2\n"));
    EXPECT_NE(m_Frame->GetPaintToolBar()->FindWindow(10401), nullptr);
    // The start brush of new maps is left as it was.
    EXPECT_EQ(m_Frame->GetPaintBrush().description, "16 x 16 Pixel Solid Colour");
}

TEST_F(FrameTest, UnreadablePaintBarChangesNothing)
{
    StartFrame();
    const std::string path = File("folder.toolbar");
    ASSERT_TRUE(wxMkdir(path));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BAR), ExpectFileDialog(path));
    EXPECT_EQ(m_Frame->GetPaintBrushList().Count(), 1u);
    EXPECT_NE(m_Frame->GetPaintToolBar()->FindWindow(10400), nullptr);
    EXPECT_TRUE(LogText().EndsWith("Error reading the paint bar file : " + path + "\n")) << LogText();
}

TEST_F(FrameTest, PaintBarSavedAndLoadedAgainKeepsItsBrushes)
{
    StartFrame();
    const std::string dot = WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BRUSH), ExpectFileDialog(dot));
    const std::string path = File("bar.toolbar");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BAR), ExpectFileDialog(path));
    EXPECT_EQ(ReadWholeFile(path), "\n" + dot + "\n\n");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BAR), ExpectFileDialog(path));
    ASSERT_EQ(m_Frame->GetPaintBrushList().Count(), 1u);
    EXPECT_EQ(m_Frame->GetPaintBrushList().brushes[0].description, "Dot");
}

TEST_F(FrameTest, FailedPaintBarSaveKeepsThePreviousFileAndSaysSo)
{
    StartFrame();
    const std::string path = File("taken.toolbar");
    ASSERT_TRUE(wxMkdir(path));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BAR), ExpectFileDialog(path));
    EXPECT_TRUE(LogText().Contains("Error saving the paint bar file : " + path + " : ")) << LogText();
}
