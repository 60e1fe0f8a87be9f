// Telling biomes apart, through the real frame and read back from the
// screen: Highlight Biome, Show Borders and Colour-Blind-Safe Colours, none
// of which changes a map.
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/OverviewWindow.h"
#include "raster/BlackMap.h"

namespace
{
const Rgb kMapForest{0, 64, 0};
const Rgb kMapDesert{255, 228, 119};
const Rgb kMapBlack{0, 0, 0};

Rgb DimmedRgb(const Rgb& colour)
{
    const auto dim = [](int c) { return static_cast<unsigned char>((c + 2 * 128) / 3); };
    return Rgb{dim(colour.r), dim(colour.g), dim(colour.b)};
}

class BiomeDisplayTest : public FrameTest
{
protected:
    // A 4K map opened from a file: Forest left of column 1024, a Desert
    // square from (10, 10) to (19, 19) in it, black elsewhere; shown at 8.
    void OpenMap()
    {
        wxImage map = CreateBlackMap(4096);
        map.SetRGB(wxRect(0, 0, 1024, 4096), kMapForest.r, kMapForest.g, kMapForest.b);
        map.SetRGB(wxRect(10, 10, 10, 10), kMapDesert.r, kMapDesert.g, kMapDesert.b);
        ASSERT_TRUE(SaveFixturePng(map, File("map.png")));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(File("map.png")));
        Pump(20);
        ASSERT_NE(ActiveCanvas(), nullptr);
    }

    wxImage Shown() { return ShownPixels(ActiveCanvas(), ActiveCanvas()->GetClientSize()); }
    wxImage ShownOverview()
    {
        c_OverviewWindow* overview = m_Frame->GetActiveImageFrame()->GetOverview();
        overview->Refresh();
        return ShownPixels(overview, overview->GetSize());
    }

    bool Checked(const char* label)
    {
        IsMenuEnabled(m_Frame, "View", label);
        return m_Frame->GetMenuBar()->IsChecked(MenuId(m_Frame, "View", label));
    }

    void PressH()
    {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = 'H';
        key.SetEventObject(m_Frame);
        m_Frame->ProcessWindowEvent(key);
        Pump();
    }
};
}

// H with the pointer on the Desert square keeps Desert and dims the rest,
// on the canvas at 8 and at 1/4 and in the overview; H again ends it. From
// the menu, the pointer is off the map: the paint colour (Forest).
TEST_F(BiomeDisplayTest, HighlightBiomeDimsEveryOtherBiome)
{
    StartFrame();
    OpenMap();
    SendMouse(ActiveCanvas(), wxEVT_MOTION, 8 * 15, 8 * 15, false);
    PressH();
    EXPECT_TRUE(Checked("Highlight Biome"));
    SendMouse(ActiveCanvas(), wxEVT_LEAVE_WINDOW, -1, -1, false);
    wxImage shown = Shown();
    EXPECT_EQ(PixelOf(shown, 8 * 15, 8 * 15), kMapDesert);
    EXPECT_EQ(PixelOf(shown, 4, 4), DimmedRgb(kMapForest));
    const wxImage overview = ShownOverview();
    EXPECT_EQ(PixelOf(overview, 100, 100), DimmedRgb(kMapBlack));
    EXPECT_EQ(PixelOf(overview, 10, 100), DimmedRgb(kMapForest));
    SendMenu(m_Frame, ID_WHOLE_MAP);
    shown = Shown();
    EXPECT_EQ(PixelOf(shown, 100, 100), DimmedRgb(kMapForest));
    EXPECT_EQ(PixelOf(shown, 400, 100), DimmedRgb(kMapBlack));
    PressH();
    EXPECT_FALSE(Checked("Highlight Biome"));
    EXPECT_EQ(PixelOf(Shown(), 400, 100), kMapBlack);

    SendMenu(m_Frame, ID_HIGHLIGHT_BIOME);
    shown = Shown();
    EXPECT_EQ(PixelOf(shown, 100, 100), kMapForest);
    EXPECT_EQ(PixelOf(shown, 400, 100), DimmedRgb(kMapBlack));
}

// At 4 and above a line of one screen pixel where neighbours differ, black
// over a light colour; below 4 nothing.
TEST_F(BiomeDisplayTest, ShowBordersDrawsALineWhereNeighboursDifferFromZoomFour)
{
    StartFrame();
    OpenMap();
    SendMenu(m_Frame, ID_SHOW_BORDERS);
    EXPECT_TRUE(Checked("Show Borders"));
    for (const int zoom : {8, 4, 2, 1})
    {
        SCOPED_TRACE(zoom);
        ActiveCanvas()->SetZoom(zoom);
        const wxImage shown = Shown();
        const bool lines = zoom >= 4;
        // The Desert square's left and top edges, and Forest's edge with
        // the black beyond column 1023 is off screen at 8 and 4.
        EXPECT_EQ(PixelOf(shown, zoom * 10, zoom * 15), lines ? kMapBlack : kMapDesert);
        EXPECT_EQ(PixelOf(shown, zoom * 15, zoom * 10), lines ? kMapBlack : kMapDesert);
        EXPECT_EQ(PixelOf(shown, zoom * 10 + 1, zoom * 15 + 1), kMapDesert);
        // Right of the square: Forest's first column, a line over dark green.
        EXPECT_EQ(PixelOf(shown, zoom * 20, zoom * 15), lines ? (Rgb{255, 255, 255}) : kMapForest);
        EXPECT_EQ(PixelOf(shown, zoom * 20 + 1, zoom * 15), kMapForest);
    }
    SendMenu(m_Frame, ID_SHOW_BORDERS);
    ActiveCanvas()->SetZoom(8);
    EXPECT_EQ(PixelOf(Shown(), 80, 120), kMapDesert);
}

// Each palette entry in its safe colour on the canvas and in the overview,
// black as it is; the palette bar keeps the entries' own colours; a map
// opened afterwards shows them too.
TEST_F(BiomeDisplayTest, ColourBlindSafeColoursShowEachEntryInASafeColour)
{
    StartFrame();
    OpenMap();
    SendMenu(m_Frame, ID_COLOUR_BLIND_SAFE);
    EXPECT_TRUE(Checked("Colour-Blind-Safe Colours"));
    const Rgb safeForest{230, 159, 0};
    const Rgb safeDesert{86, 180, 233};
    wxImage shown = Shown();
    EXPECT_EQ(PixelOf(shown, 4, 4), safeForest);
    EXPECT_EQ(PixelOf(shown, 8 * 15, 8 * 15), safeDesert);
    const wxImage overview = ShownOverview();
    EXPECT_EQ(PixelOf(overview, 10, 100), safeForest);
    EXPECT_EQ(PixelOf(overview, 100, 100), kMapBlack);
    EXPECT_EQ(m_Frame->GetPaintToolBar()->FindWindow(10300)->GetBackgroundColour(),
              wxColour(kMapForest.r, kMapForest.g, kMapForest.b));
    NewMap();
    ChangeMapPixels(ActiveCanvas(), {0, 0, 50, 50}, [](wxImage& map) { map.SetRGB(wxRect(0, 0, 50, 50), 255, 228, 119); });
    EXPECT_EQ(PixelOf(Shown(), 10, 10), safeDesert);
    SendMenu(m_Frame, ID_COLOUR_BLIND_SAFE);
    EXPECT_EQ(PixelOf(Shown(), 10, 10), kMapDesert);
}

// With every option on, the map is unmarked and saves to the very bytes it
// saved to before.
TEST_F(BiomeDisplayTest, NoneOfThemChangesASavedMap)
{
    StartFrame();
    OpenMap();
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("before.png")));
    FinishSaves(m_Frame);
    SendMouse(ActiveCanvas(), wxEVT_MOTION, 8 * 15, 8 * 15, false);
    for (const int id : {ID_HIGHLIGHT_BIOME, ID_SHOW_BORDERS, ID_COLOUR_BLIND_SAFE})
        SendMenu(m_Frame, id);
    Shown();
    EXPECT_FALSE(m_Frame->GetActiveImageFrame()->IsModified());
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("after.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(ReadWholeFile(File("after.png")), ReadWholeFile(File("before.png")));
}
