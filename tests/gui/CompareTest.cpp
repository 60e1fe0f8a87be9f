/*
 * Compares an open map with an older PNG file and checks the places where the result appears: the
 * rows of the report window, the dimming of unchanged pixels in the map's view, and the menu
 * commands that step between changes. CompareTest opens a map built from known rectangles, so the
 * expected counts and positions can be worked out. ExpectShown derives from the map what the view
 * should show and compares that with the screen. Edits leave the report as it was until the maps
 * are compared again, and closing the window or the map ends the comparison.
 */
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/CompareWindow.h"

#include <functional>

namespace
{
constexpr int kCompareSide = 4096;

// The older version: Forest over the top half, black below.
wxImage OlderMap()
{
    wxImage map(kCompareSide, kCompareSide, true);
    map.SetRGB(wxRect(0, 0, kCompareSide, kCompareSide / 2), 0, 64, 0);
    return map;
}

// The map as it is now: a Desert patch of 5000 pixels in the Forest, a
// Snow square of 100 on the black, one off-palette pixel in the Forest.
wxImage CurrentMap()
{
    // 5000 + 100 + 1 = 5101 pixels differ, in three groups that do not touch. Row 3000 is below
    // the Forest, which ends at row 2047.
    wxImage map = OlderMap();
    map.SetRGB(wxRect(200, 300, 100, 50), 255, 228, 119);
    map.SetRGB(wxRect(3000, 3000, 10, 10), 255, 255, 255);
    map.SetRGB(4000, 10, 1, 2, 3);
    return map;
}

bool ChangedInCurrentMap(int x, int y)
{
    // Must name the same rectangles as CurrentMap; a change to one needs the other changed too.
    return wxRect(200, 300, 100, 50).Contains(x, y) || wxRect(3000, 3000, 10, 10).Contains(x, y)
        || (x == 4000 && y == 10);
}

Rgb Dimmed(const Rgb& colour)
{
    // The addition is done in int, so it cannot overflow a byte: 0 becomes 85, 64 becomes 106 and
    // 255 becomes 170. The colours used in these maps all differ from their dimmed form, which
    // lets ExpectShown tell changed from unchanged.
    const auto dim = [](unsigned char c) { return static_cast<unsigned char>((c + 256) / 3); };
    return Rgb{dim(colour.r), dim(colour.g), dim(colour.b)};
}

class CompareTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(SharedFixturePng("older.png", OlderMap, File("older.png")));
        ASSERT_TRUE(SharedFixturePng("map.png", CurrentMap, File("map.png")));
        StartFrame();
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(File("map.png")));
        Pump(20);
        m_Map = m_Frame->GetActiveImageFrame();
        ASSERT_NE(m_Map, nullptr);
    }

    void CompareWith(const std::string& path)
    {
        wxTEST_DIALOG(SendMenu(m_Frame, ID_COMPARE_WITH), ExpectFileDialog(path));
        Pump();
    }

    static c_CompareWindow* Window()
    {
        // Looked up afresh on each call, since tests close the window; the result is null when no
        // comparison window is open or it is about to be deleted.
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* compare = dynamic_cast<c_CompareWindow*>(window); compare && !compare->IsBeingDeleted())
                return compare;
        return nullptr;
    }

    std::vector<wxString> ReportRows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < Window()->GetReport()->GetCount(); ++i)
            rows.push_back(Window()->GetReport()->GetString(i));
        return rows;
    }

    bool HasRow(const wxString& row) const
    {
        const std::vector<wxString> rows = ReportRows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    // Every 5th pixel of the view shows what it should: a map pixel as it
    // is when it (or, below 1, a pixel of its block) changed, dimmed when
    // not. Below 1 only blocks of one colour are looked at; the scroll bars
    // and what lies beyond the map are not. Returns the count of pixels
    // looked at.
    int ExpectShown(const std::function<bool(int x, int y)>& changed)
    {
        c_Canvas* canvas = m_Map->GetCanvas();
        const wxSize size = canvas->GetClientSize();
        const wxImage shown = ShownPixels(canvas, size);
        const wxImage& map = canvas->GetImage();
        // A cell is what the view draws as one unit: block x block map pixels on magnification x
        // magnification screen pixels. At 1/32 the map is 4096 / 32 = 128 cells wide, and at 8
        // each cell is one map pixel on 8 x 8 screen pixels.
        const int block = canvas->GetZoomLevel().BlockSide();
        const int magnification = canvas->GetZoomLevel().Magnification();
        const int cells = kCompareSide / block;
        const int firstColumn = static_cast<int>(canvas->GetVisibleColumnsBegin());
        const int firstRow = static_cast<int>(canvas->GetVisibleRowsBegin());
        constexpr int kScrollBar = 16;
        int looked = 0, wrong = 0;
        for (int vy = 2; vy < size.y - kScrollBar; vy += 5)
            for (int vx = 2; vx < size.x - kScrollBar; vx += 5)
            {
                // The visible begins count cells, so view pixels are divided down to cells before
                // adding. At 1/32 a map of 128 cells leaves at most 26 x 26 = 676 sampled pixels.
                if (firstColumn + vx / magnification >= cells || firstRow + vy / magnification >= cells)
                    continue;
                const wxPoint middle = canvas->ImagePixelAt(wxPoint(vx, vy));
                // Integer division rounds down to the block's first pixel: at 1/32, 249 gives 224
                // and 324 gives 320.
                const int left = middle.x / block * block, top = middle.y / block * block;
                const Rgb colour = PixelOf(map, left, top);
                bool uniform = true, anyChanged = false;
                for (int y = top; y < std::min(top + block, kCompareSide); ++y)
                    for (int x = left; x < std::min(left + block, kCompareSide); ++x)
                    {
                        uniform = uniform && PixelOf(map, x, y) == colour;
                        anyChanged = anyChanged || changed(x, y);
                    }
                if (!uniform)
                    continue;
                ++looked;
                const Rgb expected = anyChanged ? colour : Dimmed(colour);
                if (!(PixelOf(shown, vx, vy) == expected) && ++wrong <= 5)
                    ADD_FAILURE() << "view " << vx << ", " << vy << " (map " << left << ", " << top << ") shows "
                                  << PixelOf(shown, vx, vy) << ", not " << expected;
            }
        // Callers require more than 100, so a view with nothing to look at cannot pass unnoticed.
        return looked;
    }

    cBiomeImageFrame* m_Map = nullptr;
};
}

TEST_F(CompareTest, ShowsTheReportAndTheChangesAtEveryZoomAndStepsThroughThem)
{
    const std::string olderBytes = ReadWholeFile(File("older.png"));
    CompareWith(File("older.png"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShown());
    // 5101 of 4096 x 4096 = 16777216 pixels is 0.0304 %, shown as 0.03. Areas are numbered from
    // the largest down. The arrow is written as UTF-8 bytes, so FromUTF8 decodes it whatever the
    // locale.
    for (const wxString& row : {wxString("Changed pixels : 5101 (0.03 %)"),
                                wxString::FromUTF8("  Forest \xE2\x86\x92 Desert : 5000 pixels"),
                                wxString::FromUTF8("  Unpainted \xE2\x86\x92 Snow : 100 pixels"),
                                wxString::FromUTF8("  Forest \xE2\x86\x92 Off palette : 1 pixel"),
                                wxString("Changed areas : 3"),
                                wxString::FromUTF8("  Area 1 : 5000 pixels, X 200 to 299, Y 300 to 349, mostly "
                                                   "Forest \xE2\x86\x92 Desert"),
                                wxString("Result : CHANGED")})
        EXPECT_TRUE(HasRow(row)) << row;
    EXPECT_EQ(ReportRows()[0], "Old : " + File("older.png"));
    // Display only: nothing of the map, its file or its state changed.
    EXPECT_FALSE(m_Map->IsModified());
    // Still the plain Forest, not its dimmed 85, 106: dimming is in the view alone.
    EXPECT_EQ(m_Map->GetCanvas()->GetImage().GetRed(0, 0), 0);
    EXPECT_EQ(m_Map->GetCanvas()->GetImage().GetGreen(0, 0), 64);
    EXPECT_EQ(ReadWholeFile(File("older.png")), olderBytes);
    EXPECT_FALSE(Window()->GetEditedNote()->IsShown());

    ASSERT_TRUE(IsMenuEnabled(m_Frame, "View", "Next Change"));
    c_Canvas* canvas = m_Map->GetCanvas();
    // The middles of the areas, largest first: columns 200 to 299 give (200 + 299) / 2 = 249,
    // rounded down.
    const wxPoint middles[] = {{249, 324}, {3004, 3004}, {4000, 10}};
    // Next starts at the first area and goes from the third back to the first; Previous then wraps
    // the other way.
    for (const int step : {0, 1, 2, 0})
    {
        ChooseMenu(m_Frame, "View", "Next Change");
        Pump();
        EXPECT_TRUE(canvas->VisibleImageRect().Contains(middles[step].x, middles[step].y)) << "area " << step + 1;
        EXPECT_TRUE(Window()->GetReport()->GetStringSelection().StartsWith(wxString::Format("  Area %d :", step + 1)));
    }
    ChooseMenu(m_Frame, "View", "Previous Change");
    Pump();
    EXPECT_TRUE(canvas->VisibleImageRect().Contains(4000, 10));
    // A double-click on an area's row centres the map on it too.
    const std::vector<wxString> rows = ReportRows();
    const int secondArea = static_cast<int>(
        std::find_if(rows.begin(), rows.end(), [](const wxString& row) { return row.StartsWith("  Area 2 :"); })
        - rows.begin());
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, Window()->GetReport()->GetId());
    click.SetEventObject(Window()->GetReport());
    click.SetInt(secondArea);
    Window()->GetReport()->GetEventHandler()->ProcessEvent(click);
    Pump();
    EXPECT_TRUE(canvas->VisibleImageRect().Contains(3004, 3004));
    // Stepping goes on from the area double-clicked.
    ChooseMenu(m_Frame, "View", "Next Change");
    Pump();
    // Before the double-click the position was the third area, from which Next would have gone to
    // the first; reaching the third shows that the double-click moved the position to the second.
    EXPECT_TRUE(canvas->VisibleImageRect().Contains(4000, 10));
    // What the view shows about the first area, at 8, at 1 and below 1.
    for (const c_ZoomLevel level : {c_ZoomLevel::Magnified(8), c_ZoomLevel::Magnified(1), c_ZoomLevel::Reduced(4),
                                    c_ZoomLevel::Reduced(32)})
    {
        SCOPED_TRACE(level.Text().ToStdString());
        canvas->SetZoomLevel(level);
        canvas->CentreOn(wxPoint(249, 324));
        Pump();
        EXPECT_GT(ExpectShown(ChangedInCurrentMap), 100);
    }
}

TEST_F(CompareTest, EditsShowAsChangedUntilComparedAgain)
{
    CompareWith(File("older.png"));
    ASSERT_NE(Window(), nullptr);
    c_Canvas* canvas = m_Map->GetCanvas();
    // At 4 the 20 x 20 patch covers 80 x 80 screen pixels, so sampling every 5th one hits it 16 x
    // 16 times.
    canvas->SetZoomLevel(c_ZoomLevel::Magnified(4));
    canvas->CentreOn(wxPoint(1010, 1010));
    Pump();
    // A stroke of Snow in the unchanged Forest, through the document's door.
    ChangeMapPixels(canvas, wxRect(1000, 1000, 20, 20), [](wxImage& map) {
        map.SetRGB(wxRect(1000, 1000, 20, 20), 255, 255, 255);
    });
    Pump();
    EXPECT_TRUE(m_Map->IsModified());
    EXPECT_TRUE(Window()->GetEditedNote()->IsShown());
    const auto editedOrChanged = [](int x, int y) {
        return ChangedInCurrentMap(x, y) || wxRect(1000, 1000, 20, 20).Contains(x, y);
    };
    EXPECT_GT(ExpectShown(editedOrChanged), 100);
    // The view already shows the patch as changed, but the report keeps its old count until the
    // maps are compared again.
    EXPECT_TRUE(HasRow("Changed pixels : 5101 (0.03 %)"));

    ClickButton(Window()->FindWindow(ID_COMPARE_AGAIN));
    Pump();
    // 5101 + 400 = 5501, which is 0.0328 % and still shows as 0.03. With 400 pixels the patch
    // becomes area 2, ahead of the Snow square of 100.
    EXPECT_TRUE(HasRow("Changed pixels : 5501 (0.03 %)"));
    EXPECT_TRUE(HasRow(wxString::FromUTF8("  Forest \xE2\x86\x92 Snow : 400 pixels")));
    EXPECT_TRUE(HasRow(wxString::FromUTF8("  Area 2 : 400 pixels, X 1000 to 1019, Y 1000 to 1019, mostly "
                                          "Forest \xE2\x86\x92 Snow")));
    EXPECT_FALSE(Window()->GetEditedNote()->IsShown());
    EXPECT_GT(ExpectShown(editedOrChanged), 100);

    // Painted back as it was, it no longer counts once compared again.
    ChangeMapPixels(canvas, wxRect(1000, 1000, 20, 20), [](wxImage& map) {
        map.SetRGB(wxRect(1000, 1000, 20, 20), 0, 64, 0);
    });
    ClickButton(Window()->FindWindow(ID_COMPARE_AGAIN));
    Pump();
    EXPECT_TRUE(HasRow("Changed pixels : 5101 (0.03 %)"));
    // The patch has to be dimmed again, as ChangedInCurrentMap does not include it.
    EXPECT_GT(ExpectShown(ChangedInCurrentMap), 100);
}

TEST_F(CompareTest, ClosingTheWindowOrTheMapEndsTheComparison)
{
    CompareWith(File("older.png"));
    ASSERT_NE(Window(), nullptr);
    Window()->Close();
    Pump();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "View", "Next Change"));
    m_Map->GetCanvas()->SetZoomLevel(c_ZoomLevel::Magnified(2));
    Pump();
    // Every pixel is expected undimmed, which is how the view looks with no comparison.
    EXPECT_GT(ExpectShown([](int, int) { return true; }), 100);

    CompareWith(File("older.png"));
    ASSERT_NE(Window(), nullptr);
    // The map is unmodified, so no question about saving comes up. Its window goes away here, and
    // m_Map must not be used afterwards.
    SendMenu(m_Frame, ID_CLOSE_MAP);
    Pump(20);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "View", "Previous Change"));
}

TEST_F(CompareTest, AFileThatCannotBeComparedIsReportedInTheLog)
{
    wxImage smaller(6144, 6144, true);
    ASSERT_TRUE(SaveFixturePng(smaller, File("other size.png")));
    // The first 5000 bytes keep the PNG signature but not the rest of the image, so reading it
    // fails part-way.
    WriteWholeFile(File("broken.png"), ReadWholeFile(File("older.png")).substr(0, 5000));
    const struct
    {
        const char* file;
        const char* error;
    } cases[] = {
        {"other size.png", "the maps differ in size: the old one is 6144 x 6144, the new one 4096 x 4096"},
        {"broken.png", "broken.png: "},
    };
    for (const auto& test : cases)
    {
        CompareWith(File(test.file));
        EXPECT_EQ(Window(), nullptr) << test.file;
        EXPECT_TRUE(LogText().Contains("Compare With : " + File(test.file))) << LogText();
        EXPECT_TRUE(LogText().Contains(test.error)) << LogText();
    }
    EXPECT_FALSE(m_Map->IsModified());
}
