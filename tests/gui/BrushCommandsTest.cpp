/*
 * Drives the load and save commands for single brushes and for whole paint bars through a running
 * frame, with scripted answers in place of the file dialogs. After a command the tests look at the
 * frame's brush list, the tool bar buttons, the files written and the log. A brush's button id is
 * 10400 plus its place in the list, and clicking it puts that brush on the active canvas and makes
 * it the one the save command writes. Files the frame reads at start-up must be written before
 * StartFrame; those picked in a dialog only before the command runs.
 */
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
    // The expected dialogs are answered in the order given; one that never opens, or one not
    // listed, fails the test.
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BRUSH), ExpectFileDialog(path));
    EXPECT_EQ(m_Frame->GetPaintBrushList().Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBarCount(), 2u);
    // Loading adds the brush without selecting it: both the brush for new maps and the open
    // canvas's tip stay on the built-in one.
    EXPECT_EQ(m_Frame->GetPaintBrush().description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "16 x 16 Pixel Solid Colour");
    const wxString log = LogText();
    EXPECT_TRUE(log.Contains("Loading Brush File : " + path + "\nCurrent Paint Tools Count : 2\nRecreating the toolbar \n"));
    // The list already holds two brushes when the bar is rebuilt, so the unbinding runs over 10401
    // too, before that button has existed.
    EXPECT_TRUE(log.Contains("PaintBar Already Exists and the button count is : 2\n"
                             "Unbound event for button ID : 10400\nUnbound event for button ID : 10401\n"
                             "PaintBar Button ADDED ID : 10400\nPaintBar Button ADDED ID : 10401\n"));
    // The palette bar's start-up binding stays and still answers once.
    EXPECT_FALSE(log.Contains("PaletteBar Already Exists"));
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10401));
    EXPECT_EQ(frame->GetCanvas()->GetBrushTip().Brush().description, "Dot");
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10303));
    // Compares the whole log, not a part of it: a handler bound twice would add the line twice.
    // The snapshot predates the click on 10401, so choosing a brush is also shown to log nothing.
    EXPECT_EQ(LogText(), log + "Selected Event ID : 3\n");
}

TEST_F(FrameTest, SavePaintBrushSavesTheSelectedBrush)
{
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "big", "Big", 16, 10);
    // Read before the save, which writes big.png again, so that the comparison below is with the
    // original pixels.
    const wxImage bigPicture(File("big.png"), wxBITMAP_TYPE_PNG);
    // The list read at start-up takes the place of the built-in brush, so Dot gets 10400 and Big
    // 10401.
    WriteWholeFile(File("zone_painter.paintbrushes"), "dot.tbr\nbig.tbr\n");
    StartFrame();
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10401));
    const std::string path = File("copy.tbr");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path));
    // The brush keeps its data file, which is written again with its picture.
    EXPECT_EQ(ReadWholeFile(path), "[DESCRIPTION] Big\n[TYPE] 1\n[DATA_FILENAME] " + File("big.png")
                                       + "\n[IMAGESIZE_X] 16\n[IMAGESIZE_Y] 16\n[HOTSPOT_X] 8\n[HOTSPOT_Y] 8\n"
                                         "[RESERVED] \n");
    const wxImage saved(File("big.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_TRUE(saved.GetSize() == bigPicture.GetSize()
                && memcmp(saved.GetData(), bigPicture.GetData(), 16 * 16 * 3) == 0);
    EXPECT_EQ(ReadWholeFile(File("paintbrush.log")),
              "Saved Text Brush File " + path + "\nSucessfully Saved Image File " + File("big.png") + "\n");
    EXPECT_TRUE(LogText().EndsWith("Saving Brush File : " + path + "\n"));
}

TEST_F(FrameTest, SaveBuiltInBrushMakesItsPictureBeside)
{
    StartFrame();
    const std::string path = File("square.tbr");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path));
    // The built-in brush has no data file, so a name is derived from the chosen path by changing
    // the extension: square.tbr gives square.PNG.
    EXPECT_EQ(ReadWholeFile(path), "[DESCRIPTION] 16 x 16 Pixel Solid Colour\n[TYPE] 1\n[DATA_FILENAME] " + File("square.PNG")
                                       + "\n[IMAGESIZE_X] 64\n[IMAGESIZE_Y] 64\n[HOTSPOT_X] 32\n[HOTSPOT_Y] 32\n[RESERVED] \n");
    wxImage picture(File("square.PNG"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    // The picture is 64 pixels wide and its white centre 16, so the white starts at (64 - 16) / 2
    // = 24; 23 is the last black pixel before it.
    EXPECT_EQ(PixelOf(picture, 24, 24), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelOf(picture, 23, 23), (Rgb{0, 0, 0}));
}

// A failed save rebuilds the tool bar: every button must be back, each
// answering its click once.
TEST_F(FrameTest, FailedBrushSaveIsLoggedAndRebuildsTheToolBar)
{
    StartFrame();
    const std::string dot = WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BRUSH), ExpectFileDialog(dot));
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    const struct
    {
        const char* name;
        int selected;  // the paint bar button clicked before saving
        const char* file;
        const char* written;  // what the file holds afterwards; null: a folder is in the way
    } cases[] = {
        {"no data file name can be made", 10400, "brush.txt",
         "[DESCRIPTION] 16 x 16 Pixel Solid Colour\n[TYPE] 1\nERROR GENERATING DATA FILE NAME\n"},
        {"a folder is in the way", 10401, "taken.tbr", nullptr},
    };
    // The first case saves the built-in brush, which needs a data file name made from brush.txt
    // and gets none, so the text file stops at the error line. The second saves Dot, which has a
    // data file already, so what fails is writing the text file itself.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickButton(m_Frame->GetPaintToolBar()->FindWindow(c.selected));
        const std::string path = File(c.file);
        if (c.written == nullptr)
        {
            ASSERT_TRUE(wxMkdir(path));
        }
        c_ShownMessageBox shown;
        wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BRUSH), ExpectFileDialog(path), ExpectMessageBox(&shown));
        EXPECT_TRUE(LogText().Contains("Saving Brush File : " + path + "\nError Saving Brush : " + path
                                       + "\nRecreating the toolbar \n"));
        ExpectErrorBoxOfLoggedLine(shown, LogText(), "Error Saving Brush : " + path);
        if (c.written != nullptr)
        {
            EXPECT_EQ(ReadWholeFile(path), c.written);
        }
        else
        {
            EXPECT_TRUE(wxDirExists(path));
        }

        wxToolBar* toolBar = m_Frame->GetPaintToolBar();
        EXPECT_EQ(ToolBarIds(toolBar), (std::vector<int>{10300, 10301, 10302, 10303, 10304, 0, 10400, 10401}));
        EXPECT_EQ(ToolTipOf(toolBar, 10303), "Snow");
        EXPECT_EQ(ToolTipOf(toolBar, 10400), "16 x 16 Pixel Solid Colour");
        EXPECT_EQ(ToolTipOf(toolBar, 10401), "Dot");
        // The brush that was not selected is clicked, so the canvas tip has to change for the
        // check to pass: after 10400 comes Dot, after 10401 the built-in brush.
        const int other = c.selected == 10400 ? 10401 : 10400;
        ClickButton(toolBar->FindWindow(other));
        EXPECT_EQ(canvas->GetBrushTip().Brush().description, other == 10401 ? "Dot" : "16 x 16 Pixel Solid Colour");
        const wxString before = LogText();
        ClickButton(toolBar->FindWindow(10303));
        EXPECT_EQ(LogText(), before + "Selected Event ID : 3\n");
    }
}

TEST_F(FrameTest, LoadPaintBarReplacesTheBrushes)
{
    WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    WriteSquareBrush(m_Dir, "big", "Big", 16, 10);
    StartFrame();
    const std::string path = File("two.toolbar");
    // missing.tbr has no file: it is reported on stderr and skipped, and the ids close up, so Big
    // on the third line gets 10401.
    WriteWholeFile(path, "dot.tbr\nmissing.tbr\nbig.tbr\n");
    testing::internal::CaptureStderr();
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BAR), ExpectFileDialog(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error loading a brush : missing.tbr"), std::string::npos);
    ASSERT_EQ(m_Frame->GetPaintBrushList().Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBrushList().brushes[0].description, "Dot");
    EXPECT_EQ(m_Frame->GetPaintBarCount(), 2u);
    EXPECT_TRUE(LogText().Contains("Loading Paint Brush Tool Bar : " + path + "\nCurrent Paint Tools Count : 2\n"));
    wxToolBar* toolBar = m_Frame->GetPaintToolBar();
    EXPECT_EQ(ToolBarIds(toolBar), (std::vector<int>{10300, 10301, 10302, 10303, 10304, 0, 10400, 10401}));
    EXPECT_EQ(ToolTipOf(toolBar, 10400), "Dot");
    EXPECT_EQ(ToolTipOf(toolBar, 10401), "Big");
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
    // EndsWith also shows that no tool bar rebuild was logged after the error.
    EXPECT_TRUE(LogText().EndsWith("Error reading the paint bar file : " + path + "\n")) << LogText();
}

TEST_F(FrameTest, PaintBarSavedAndLoadedAgainKeepsItsBrushes)
{
    StartFrame();
    const std::string dot = WriteSquareBrush(m_Dir, "dot", "Dot", 8, 2);
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PAINT_BRUSH), ExpectFileDialog(dot));
    const std::string path = File("bar.toolbar");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BAR), ExpectFileDialog(path));
    // The built-in brush has no file of its own and is saved as an empty line. Loading skips empty
    // lines, so two brushes go out and one, Dot, comes back.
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
    c_ShownMessageBox shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PAINT_BAR), ExpectFileDialog(path), ExpectMessageBox(&shown));
    ExpectErrorBoxOfLoggedLine(shown, LogText(), "Error saving the paint bar file : " + path + " : ");
}
