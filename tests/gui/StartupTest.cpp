/*
 * Checks what the main frame offers once it has started: palette, brush list, paint tool bar and
 * log. A test writes its default files, zone_painter.pal or zone_painter.paintbrushes, before it
 * calls StartFrame, because the frame takes them in while starting. Without a file the built-in
 * values stay, a readable file replaces them, and an empty file counts as an empty list.
 */
#include "GuiTestSupport.h"

#include <wx/button.h>

namespace
{
struct ExpectedColour
{
    const char* name;
    unsigned char r, g, b;
};

// The order matters: row i is compared with palette entry i, and row 0 is also the colour that
// painting starts with.
const ExpectedColour kBuiltInColours[] = {
    {"Forest", 0, 64, 0},       {"Desert", 255, 228, 119}, {"Wasteland", 255, 168, 0},
    {"Snow", 255, 255, 255},    {"Burnt", 186, 0, 255},
};
}

TEST_F(FrameTest, WithoutDefaultFilesStartsWithBuiltInColoursAndBrush)
{
    StartFrame();
    const c_Palette& palette = m_Frame->GetPalette();
    // An assertion, so that a shorter palette ends the test before the loop indexes past its
    // entries.
    ASSERT_EQ(palette.Count(), std::size(kBuiltInColours));
    for (size_t i = 0; i < std::size(kBuiltInColours); ++i)
    {
        EXPECT_EQ(palette.entries[i].name, kBuiltInColours[i].name);
        EXPECT_EQ(palette.entries[i].colour, wxColour(kBuiltInColours[i].r, kBuiltInColours[i].g, kBuiltInColours[i].b));
    }
    EXPECT_EQ(m_Frame->GetPaintColour(), wxColour(0, 64, 0));

    ASSERT_EQ(m_Frame->GetPaintBrushList().Count(), 1u);
    const c_PaintBrush& brush = m_Frame->GetPaintBrush();
    EXPECT_EQ(brush.description, "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(brush.type, 1);
    EXPECT_EQ(brush.hotspotX, 32u);
    EXPECT_EQ(m_Frame->GetPaintBarCount(), 1u);
    EXPECT_EQ(m_Frame->GetPaintBrushIndex(), 0);

    wxToolBar* toolBar = m_Frame->GetPaintToolBar();
    EXPECT_EQ(toolBar->GetName(), "toolbar");
    // Colour buttons have ID 10300 plus the palette index and brush buttons 10400 plus the brush
    // index, with a single 0 between the groups.
    EXPECT_EQ(ToolBarIds(toolBar), (std::vector<int>{10300, 10301, 10302, 10303, 10304, 0, 10400}));
    EXPECT_EQ(ToolTipOf(toolBar, 10302), "Wasteland");
    EXPECT_EQ(ToolTipOf(toolBar, 10400), "16 x 16 Pixel Solid Colour");
    EXPECT_EQ(toolBar->FindWindow(10300)->GetSize(), wxSize(64, 64));
    EXPECT_EQ(toolBar->FindWindow(10301)->GetBackgroundColour(), wxColour(255, 228, 119));
}

TEST_F(FrameTest, DefaultPaletteFileReplacesBuiltInColours)
{
    // An entry takes four lines: name, red, green, blue. The eight lines here give two entries,
    // the first being Swamp with 10, 20, 30.
    WriteWholeFile(File("zone_painter.pal"), "Swamp\n10\n20\n30\nLava\n200\n40\n0\n");
    StartFrame();
    const c_Palette& palette = m_Frame->GetPalette();
    ASSERT_EQ(palette.Count(), 2u);
    EXPECT_EQ(palette.entries[0].name, "Swamp");
    EXPECT_EQ(palette.entries[1].name, "Lava");
    EXPECT_EQ(m_Frame->GetPaintColour(), wxColour(10, 20, 30));
    EXPECT_EQ(ToolBarIds(m_Frame->GetPaintToolBar()), (std::vector<int>{10300, 10301, 0, 10400}));
}

TEST_F(FrameTest, EmptyDefaultPaletteGivesNoColourButtonsAndBlack)
{
    // An empty file differs from a missing one: no built-in colour comes back, and without an
    // entry 0 the paint colour is black.
    WriteWholeFile(File("zone_painter.pal"), "");
    StartFrame();
    EXPECT_EQ(m_Frame->GetPalette().Count(), 0u);
    EXPECT_EQ(m_Frame->GetPaintColour(), *wxBLACK);
    EXPECT_EQ(ToolBarIds(m_Frame->GetPaintToolBar()), (std::vector<int>{0, 10400}));
}

TEST_F(FrameTest, BrokenDefaultPaletteFallsBackToBuiltInColoursOnly)
{
    // The green value of Swamp cannot be read. The part read before it is dropped too, so Forest
    // is entry 0 again.
    WriteWholeFile(File("zone_painter.pal"), "Swamp\n10\nnot a number\n30\n");
    StartFrame();
    ASSERT_EQ(m_Frame->GetPalette().Count(), 5u);
    EXPECT_EQ(m_Frame->GetPalette().entries[0].name, "Forest");
}

TEST_F(FrameTest, DefaultPaintBarFileReplacesBuiltInBrush)
{
    wxImage disc(8, 8, true);
    disc.SetRGB(wxRect(2, 2, 4, 4), 255, 255, 255);
    ASSERT_TRUE(SaveFixturePng(disc, File("disc.png")));
    WriteWholeFile(File("disc.tbr"), "[DESCRIPTION] Disc\n[TYPE] 1\n[DATA_FILENAME] disc.png\n[IMAGESIZE_X] 8\n"
                                     "[IMAGESIZE_Y] 8\n[HOTSPOT_X] 4\n[HOTSPOT_Y] 4\n[RESERVED] \n");
    // The blank line and the missing file add no brush, while the repeated name is kept, so four
    // lines give two brushes, 10400 and 10401.
    WriteWholeFile(File("zone_painter.paintbrushes"), "disc.tbr\n\nmissing.tbr\ndisc.tbr\n");
    StartFrame();
    const c_PaintBrushList& brushes = m_Frame->GetPaintBrushList();
    ASSERT_EQ(brushes.Count(), 2u);
    EXPECT_EQ(m_Frame->GetPaintBrush().description, "Disc");
    EXPECT_EQ(ToolBarIds(m_Frame->GetPaintToolBar()),
              (std::vector<int>{10300, 10301, 10302, 10303, 10304, 0, 10400, 10401}));
    EXPECT_EQ(ToolTipOf(m_Frame->GetPaintToolBar(), 10401), "Disc");
}

TEST_F(FrameTest, EmptyDefaultPaintBarGivesNoBrushAtAll)
{
    WriteWholeFile(File("zone_painter.paintbrushes"), "");
    StartFrame();
    EXPECT_EQ(m_Frame->GetPaintBrushList().Count(), 0u);
    // Asking for the current brush is allowed with an empty list and gives a brush of type 0.
    EXPECT_EQ(m_Frame->GetPaintBrush().type, 0);
    EXPECT_EQ(ToolBarIds(m_Frame->GetPaintToolBar()), (std::vector<int>{10300, 10301, 10302, 10303, 10304, 0}));
}

TEST_F(FrameTest, StartUpBuildsLogNothingIntoTheLogWindow)
{
    StartFrame();
    EXPECT_EQ(LogText(), "Logging Data\n");
}
