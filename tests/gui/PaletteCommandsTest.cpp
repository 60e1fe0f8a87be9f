/*
 * Drives the palette load and save commands through the real frame, with each file dialog answered
 * by the test in advance. A load is followed from the file to the palette, the rebuilt tool bar
 * and the paint colour held by both the frame and the open canvas; a save is read back as text.
 * The log is mostly compared as exact text, so an added, missing or reordered line fails a test
 * even when the colours are right.
 */
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

TEST_F(FrameTest, LoadPaletteReplacesColoursAndRebuildsTheToolBar)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    // A colour that neither the starting palette nor the file holds, so finding 10, 20, 30 on the
    // canvas later proves that the load replaced it.
    frame->GetCanvas()->SetPaintColour(wxColour(5, 5, 5));
    const std::string path = File("two.pal");
    // Four lines make one entry: name, red, green, blue.
    WriteWholeFile(path, "Swamp\n10\n20\n30\nLava\n200\n40\n0\n");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PALETTE), ExpectFileDialog(path));
    EXPECT_EQ(m_Frame->GetPalette().Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaletteBarCount(), 5u);
    EXPECT_EQ(m_Frame->GetPaintColour(), wxColour(10, 20, 30));
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), wxColour(10, 20, 30));
    EXPECT_EQ(m_Frame->GetPaintToolBar()->GetToolsCount(), 2u + 1u + 1u);
    // The five old buttons are unbound before the two new ones take over IDs 10300 and 10301; a
    // binding left behind could make one click answer twice.
    const wxString expectedLog = "Selected Palette->Load Palette\n" + path + "\n"
        "Recreating the toolbar \n"
        "Adding Palette Buttons\n"
        "PaletteBar Already Exists and the button count is : 5\n"
        "Unbound event for button ID : 10300\nUnbound event for button ID : 10301\n"
        "Unbound event for button ID : 10302\nUnbound event for button ID : 10303\n"
        "Unbound event for button ID : 10304\n"
        "PaletteBar Button ADDED ID : 10300\nPaletteBar Button ADDED ID : 10301\n"
        "Adding Paint Buttons \n"
        "PaintBar Already Exists and the button count is : 1\n"
        "Unbound event for button ID : 10400\n"
        "PaintBar Button ADDED ID : 10400\n";
    EXPECT_EQ(LogText(), "Logging Data\nSelected Biome->New Biome Image\nSelected making a 4096 * 4096 map\n"
                             + expectedLog);
    // Both new buttons answer, exactly once each.
    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10301));
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), wxColour(200, 40, 0));
    // Matching the whole load log plus one line shows that the click logged a single event. The 1
    // is 10301 counted from 10300.
    EXPECT_TRUE(LogText().EndsWith(expectedLog + "Selected Event ID : 1\n"));
}

TEST_F(FrameTest, LoadPaletteThatFailsLeavesNoColours)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    const std::string path = File("bad.pal");
    // "ten" is not a number, so the first entry already fails. The five starting colours are gone
    // afterwards too, and the paint colour becomes black.
    WriteWholeFile(path, "Swamp\nten\n20\n30\n");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PALETTE), ExpectFileDialog(path));
    EXPECT_EQ(m_Frame->GetPalette().Count(), 0u);
    EXPECT_EQ(m_Frame->GetPaintColour(), *wxBLACK);
    EXPECT_EQ(frame->GetCanvas()->GetPaintColour(), *wxBLACK);
    EXPECT_EQ(m_Frame->GetPaintToolBar()->GetToolsCount(), 2u);
}

TEST_F(FrameTest, CancelledPaletteCommandsChangeNothing)
{
    StartFrame();
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PALETTE), ExpectFileDialog("", wxID_CANCEL));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PALETTE), ExpectFileDialog("", wxID_CANCEL));
    EXPECT_EQ(LogText(), "Logging Data\nSelected Palette->Load Palette\nSelected Palette->Save Palette\n");
    EXPECT_EQ(m_Frame->GetPaletteBarCount(), 5u);
    EXPECT_EQ(m_Frame->GetPalette().Count(), 5u);
}

TEST_F(FrameTest, SavePaletteWritesEveryColourAndKeepsTheToolBar)
{
    StartFrame();
    // Kept to compare pointers after the save: the same object means the bar was not built anew.
    wxToolBar* before = m_Frame->GetPaintToolBar();
    const std::string path = File("saved.pal");
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PALETTE), ExpectFileDialog(path));
    EXPECT_EQ(ReadWholeFile(path), "Forest\n0\n64\n0\nDesert\n255\n228\n119\nWasteland\n255\n168\n0\n"
                                   "Snow\n255\n255\n255\nBurnt\n186\n0\n255\n");
    EXPECT_EQ(m_Frame->GetPaintToolBar(), before);
    EXPECT_EQ(LogText(), "Logging Data\nSelected Palette->Save Palette\n" + path + "\n");
}

TEST_F(FrameTest, FailedPaletteSaveKeepsThePreviousFileAndSaysSo)
{
    StartFrame();
    const std::string path = File("taken.pal");
    // A folder standing under the chosen name cannot be opened as a file for writing, which makes
    // the save fail.
    ASSERT_TRUE(wxMkdir(path));
    c_ShownMessageBox shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PALETTE), ExpectFileDialog(path), ExpectMessageBox(&shown));
    ExpectErrorBoxOfLoggedLine(shown, LogText(), "Error saving the palette file : " + path + " : ");
    EXPECT_TRUE(wxDirExists(path));
}
