/*
 * Runs the map checking, speck clean-up, mask export and palette snapping commands on whole 4096 x
 * 4096 maps and compares the pixels, the report rows and the log with known results. Each test
 * builds a map in memory, saves it as a PNG and opens it through the load command, so the commands
 * see it as a user's file. Rules reach the program only through the check window, which must
 * therefore be open before they are loaded. The clean-up depends on those rules, and the report is
 * read back from the window's list box row by row.
 */
#include "GuiTestSupport.h"
#include "RealInput.h"

#include "check/ImageRows.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/CheckMapWindow.h"
#include "image/OverviewWindow.h"
#include "raster/PackedColour.h"

#include "dialogs/FolderDialog.h"

#include <cstring>
#include <functional>
#include <set>

namespace
{
constexpr int kPipelineMapSide = 4096;

// Answers the folder dialog with a path.
class ExpectDirDialog : public wxExpectModalBase<c_FolderDialog, ExpectDirDialog>
{
public:
    explicit ExpectDirDialog(const wxString& path) : m_Path(path) {}

protected:
    // Runs in place of showing the dialog. The value returned is what the caller gets from
    // ShowModal, so the path has to be set before returning.
    int OnInvoked(c_FolderDialog* dialog) const override
    {
        dialog->SetPath(m_Path);
        return wxID_OK;
    }

private:
    wxString m_Path;
};

// Forest over the top half, black below; specks of Snow: three single
// pixels in the forest and a 2 x 2 block on the edge with the black, which
// borders more forest than black; and one Snow region of 20 pixels.
wxImage SpeckledMap()
{
    // The last argument clears the image to black, so the lower half needs no drawing.
    wxImage map(kPipelineMapSide, kPipelineMapSide, true);
    map.SetRGB(wxRect(0, 0, kPipelineMapSide, kPipelineMapSide / 2), 0, 64, 0);
    for (const wxPoint& speck : {wxPoint(100, 200), wxPoint(3000, 40), wxPoint(2000, 1500)})
        map.SetRGB(speck.x, speck.y, 255, 255, 255);
    // The block covers rows 2047 and 2048, the last of the forest and the first of the black, so
    // it takes 2 pixels from the forest and 2 from the black.
    map.SetRGB(wxRect(500, kPipelineMapSide / 2 - 1, 2, 2), 255, 255, 255);
    // 4 x 5 = 20 pixels, above the limit of 10 that the tests load, so this region must never be
    // reported or recoloured as a speck.
    map.SetRGB(wxRect(1000, 1000, 4, 5), 255, 255, 255);
    return map;
}

// Filled shapes on black, drawn with anti-aliasing: each rim pixel a blend of
// its shape's colour and black, some two pixels deep.
wxImage AntiAliasedMap()
{
    wxImage map(kPipelineMapSide, kPipelineMapSide, true);
    const unsigned char colours[2][3] = {{255, 228, 119}, {255, 255, 255}};
    for (int shape = 0; shape < 2; ++shape)
    {
        const int cx = 1000 + 2000 * shape, cy = 2000, radius = 300;
        // The margin of 3 is wider than the 2 pixel rim, so the square holds the whole blend and
        // ends in plain black.
        for (int y = cy - radius - 3; y <= cy + radius + 3; ++y)
            for (int x = cx - radius - 3; x <= cx + radius + 3; ++x)
            {
                // The distance outside the circle, negative within it. Cover falls evenly from 1
                // at the edge to 0 two pixels out: at d = 0.5 it is 0.75, which turns 255, 228,
                // 119 into 191, 171, 89.
                const double d = std::hypot(x - cx, y - cy) - radius;
                const double cover = d <= 0 ? 1.0 : d >= 2 ? 0.0 : 1.0 - d / 2;
                map.SetRGB(x, y, static_cast<unsigned char>(colours[shape][0] * cover),
                           static_cast<unsigned char>(colours[shape][1] * cover),
                           static_cast<unsigned char>(colours[shape][2] * cover));
            }
    }
    return map;
}

class PipelineCommandsTest : public FrameTest
{
protected:
    // Writes the map to the test's folder and loads it with the menu command, then lets pending
    // events run before asking for the active frame. Callers check the result for null before
    // using it.
    cBiomeImageFrame* OpenMap(const wxImage& map)
    {
        const std::string path = File("map.png");
        EXPECT_TRUE(SaveFixturePng(map, path));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path));
        Pump(20);
        return m_Frame->GetActiveImageFrame();
    }

    // Searches the open top level windows afresh on each call, because closing the check window
    // destroys it and a kept pointer would dangle. Returns null when none is open; the helpers
    // below use the result unchecked, so they need the window open.
    c_CheckMapWindow* CheckWindow() const
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* check = dynamic_cast<c_CheckMapWindow*>(window))
                return check;
        return nullptr;
    }

    // Replaces the rules file and loads it through the window's own button, which also brings the
    // report up to date with the new rules.
    void LoadRules(const std::string& text)
    {
        WriteWholeFile(File("pipeline.rules"), text);
        wxTEST_DIALOG(ClickButton(CheckWindow()->FindWindow(ID_CHECK_LOAD_RULES)),
                      ExpectFileDialog(File("pipeline.rules")));
        Pump();
    }

    std::vector<wxString> ReportRows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < CheckWindow()->GetReport()->GetCount(); ++i)
            rows.push_back(CheckWindow()->GetReport()->GetString(i));
        return rows;
    }

    // The notice is up, laid out above the report.
    bool SaysTheMapChanged() const
    {
        wxStaticText* notice = CheckWindow()->GetChangedNotice();
        return notice->IsShown() && notice->GetLabel() == "The map has changed since this report"
            && notice->GetSize().y > 0 && notice->GetPosition().y < CheckWindow()->GetReport()->GetPosition().y;
    }

    std::string ReportText() const
    {
        std::string text;
        for (const wxString& row : ReportRows())
            text += row.ToStdString() + "\n";
        return text;
    }

    // Gives the first row that begins with the text, or -1, so a result of 0 or more means found.
    // The index also lets a test reach the rows that follow a heading.
    int RowOf(const wxString& start) const
    {
        const std::vector<wxString> rows = ReportRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].StartsWith(start))
                return static_cast<int>(i);
        return -1;
    }
};
}

TEST_F(PipelineCommandsTest, CheckMapStaysOpenLoadsRulesAndCentresOnAProblem)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenMap(SpeckledMap());
    ASSERT_NE(frame, nullptr);
    SendMenu(m_Frame, ID_CHECK_MAP);
    Pump();
    ASSERT_NE(CheckWindow(), nullptr);
    EXPECT_TRUE(CheckWindow()->IsShown());
    // The top half has 4096 x 2048 = 8388608 pixels. The three single specks, 2 pixels of the edge
    // block and the region of 20 take away 25, leaving 8388583.
    EXPECT_GE(RowOf("Forest : 8388583 pixels (50.00 %)"), 0);
    EXPECT_GE(RowOf("Result : PASSED"), 0);
    EXPECT_EQ(CheckWindow()->GetRulesLabel()->GetLabel(), "No rules loaded: off-palette pixels only");

    LoadRules("smallest region = 10 not counting Unpainted\n");
    EXPECT_TRUE(LogText().EndsWith("Loaded rules : " + File("pipeline.rules") + "\n"));
    // The four are the three single pixels and the 2 x 2 block, which counts as one region of 4
    // pixels.
    const int problem = RowOf("Regions smaller than 10 pixels (not counting Unpainted) : 4");
    ASSERT_GE(problem, 0) << CheckWindow()->GetReport()->GetString(0);
    EXPECT_EQ(CheckWindow()->GetReport()->GetString(problem + 2), "  X : 100 Y : 200");
    // The map window stays usable beside it.
    EXPECT_EQ(m_Frame->GetActiveImageFrame(), frame);

    // The problems are listed from the top of the map down: Y 40, 200, 1500. So the speck at 3000,
    // 40 is the first row under the heading although the map builder draws it second.
    for (const auto& [row, pixel] : {std::make_pair(problem + 1, wxPoint(3000, 40)),
                                     std::make_pair(problem + 3, wxPoint(2000, 1500))})
    {
        wxCommandEvent click(wxEVT_LISTBOX_DCLICK, CheckWindow()->GetReport()->GetId());
        click.SetEventObject(CheckWindow()->GetReport());
        // A list box event carries the chosen row in its int value, which must be set by hand
        // since no real click took place.
        click.SetInt(row);
        CheckWindow()->GetReport()->GetEventHandler()->ProcessEvent(click);
        Pump();
        const c_PixelRect view = frame->GetCanvas()->VisibleImageRect();
        EXPECT_TRUE(view.Contains(pixel.x, pixel.y)) << pixel.x << ", " << pixel.y;
    }
    // The rules stay for the next opening of the window.
    CheckWindow()->Close();
    // A closed top level window is destroyed later, from the event loop, so events must run before
    // the search can come back empty.
    Pump();
    EXPECT_EQ(CheckWindow(), nullptr);
    SendMenu(m_Frame, ID_CHECK_MAP);
    Pump();
    EXPECT_GE(RowOf("Regions smaller than 10 pixels"), 0);
}

TEST_F(PipelineCommandsTest, CleanUpSpecksRecoloursSmallRegionsAsOneStep)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenMap(SpeckledMap());
    ASSERT_NE(frame, nullptr);
    SendMenu(m_Frame, ID_CLEAN_UP_SPECKS);
    // Without a smallest region in the rules there is no size to go by, so the command only logs
    // where to load one.
    EXPECT_TRUE(LogText().EndsWith(
        "Clean Up Specks : no rules with a smallest region loaded (Tools > Check Map > Load Rules)\n"));
    SendMenu(m_Frame, ID_CHECK_MAP);
    Pump();
    LoadRules("smallest region = 10\n");
    // Plain wxImage copies share their pixels. Copy() gives this one its own buffer, so the
    // clean-up cannot alter the reference it is compared with.
    const wxImage before = frame->GetCanvas()->GetImage().Copy();
    SendMenu(m_Frame, ID_CLEAN_UP_SPECKS);
    EXPECT_TRUE(LogText().EndsWith("Cleaned up 4 specks\n"));
    const wxImage& image = frame->GetCanvas()->GetImage();
    // The last two points are opposite corners of the edge block. The one at 501, 2048 lies in the
    // black half, so Forest there shows that a region takes one colour as a whole.
    for (const wxPoint& speck : {wxPoint(100, 200), wxPoint(3000, 40), wxPoint(2000, 1500), wxPoint(500, 2047),
                                 wxPoint(501, 2048)})
        EXPECT_EQ(PixelOf(image, speck.x, speck.y), (Rgb{0, 64, 0})) << speck.x << ", " << speck.y;
    EXPECT_EQ(PixelOf(image, 1000, 1000), (Rgb{255, 255, 255}));
    ChooseMenu(m_Frame, "Edit", "Undo");
    // A single undo must bring back every byte, which shows that all four regions were recoloured
    // in one step.
    EXPECT_EQ(std::memcmp(image.GetData(), before.GetData(), std::size_t(kPipelineMapSide) * kPipelineMapSide * 3), 0);
}

TEST_F(PipelineCommandsTest, ExportBiomeMasksWritesOneMaskPerEntryAndUnpainted)
{
    StartFrame();
    ASSERT_NE(OpenMap(SpeckledMap()), nullptr);
    const std::string folder = File("masks");
    ASSERT_TRUE(wxMkdir(folder));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_EXPORT_BIOME_MASKS), ExpectDirDialog(folder));
    // Five palette entries and one mask for Unpainted make 6.
    EXPECT_TRUE(LogText().EndsWith("Exported 6 biome masks to " + folder + "\n")) << LogText();
    // Each point lies on the colour its mask stands for: the forest half, a Snow speck and the
    // black half.
    const std::pair<const char*, wxPoint> checks[] = {
        {"Forest.png", wxPoint(5, 5)}, {"Snow.png", wxPoint(100, 200)}, {"unpainted.png", wxPoint(5, 4000)}};
    for (const auto& [name, inside] : checks)
    {
        wxImage mask;
        ASSERT_TRUE(mask.LoadFile(folder + "/" + name, wxBITMAP_TYPE_PNG)) << name;
        EXPECT_EQ(PixelOf(mask, inside.x, inside.y), (Rgb{255, 255, 255})) << name;
        // 1001, 1001 is inside the Snow region of 20 pixels, so it must be white in the Snow mask
        // and black in the other two.
        EXPECT_EQ(PixelOf(mask, 1001, 1001).r, std::strcmp(name, "Snow.png") == 0 ? 255 : 0) << name;
    }
    // These colours do not occur on the map, yet each still gets its file.
    for (const char* name : {"Desert.png", "Wasteland.png", "Burnt.png"})
        EXPECT_TRUE(FileExists(folder + "/" + name)) << name;
}

// Shapes drawn with anti-aliasing keep their colours: each rim pixel takes
// the colour of its shape or of the black around it, never a colour that
// none of its neighbours has (the green rim of Forest it once got).
TEST_F(PipelineCommandsTest, SnapOnAnAntiAliasedMapUsesOnlyNeighbourColours)
{
    StartFrame();
    const wxImage original = AntiAliasedMap();
    cBiomeImageFrame* frame = OpenMap(original);
    ASSERT_NE(frame, nullptr);
    SendMenu(m_Frame, ID_SNAP_OFF_PALETTE);
    const wxImage& image = frame->GetCanvas()->GetImage();
    std::uint64_t changed = 0;
    // The outermost pixels are left out so that the 3 x 3 look around each pixel stays inside the
    // image. The shapes end hundreds of pixels from the border.
    for (int y = 1; y < kPipelineMapSide - 1; ++y)
        for (int x = 1; x < kPipelineMapSide - 1; ++x)
        {
            const Rgb after = PixelOf(image, x, y);
            if (after == PixelOf(original, x, y))
                continue;
            ++changed;
            // The shapes are centred on x 1000 and 3000 and reach 303 pixels at most, so x 2000
            // separates them.
            const Rgb shape = x < 2000 ? Rgb{255, 228, 119} : Rgb{255, 255, 255};
            ASSERT_TRUE(after == shape || after == (Rgb{0, 0, 0})) << x << ", " << y << ": " << after;
            bool neighbours = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours = neighbours || ((dx != 0 || dy != 0) && PixelOf(image, x + dx, y + dy) == after);
            ASSERT_TRUE(neighbours) << x << ", " << y;
        }
    // Guards against passing with nothing changed. Two rims 2 pixels deep at radius 300 hold
    // roughly 7500 pixels, so 1000 is a loose floor.
    EXPECT_GT(changed, 1000u);
    EXPECT_TRUE(LogText().EndsWith("Snapped " + std::to_string(changed) + " off-palette pixels to the palette\n"));
}

// A report made stale by any change of its map says so, and stays as it
// was until Check Again checks the map as it is now; a save or a change of
// another map leaves it as it is.
TEST_F(PipelineCommandsTest, CheckMapSaysWhenItsMapChangedAndChecksItAgain)
{
    StartFrame();
    wxImage map = SpeckledMap();
    // One step of red away from Forest's 0, 64, 0, which makes it the map's only off-palette
    // pixel.
    map.SetRGB(3000, 3000, 1, 64, 0);
    cBiomeImageFrame* frame = OpenMap(map);
    ASSERT_NE(frame, nullptr);
    SendMenu(m_Frame, ID_CHECK_MAP);
    Pump();
    LoadRules("smallest region = 10\n");
    EXPECT_FALSE(SaysTheMapChanged());
    std::string report = ReportText();
    ASSERT_GE(RowOf("Off-palette pixels : 1"), 0);

    cBiomeImageFrame* other = NewMap(4);
    DragLeft(other->GetCanvas(), {{100, 100}, {200, 100}});
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("other.png")));
    // Closing the second map makes the first active again, which matters because the menu commands
    // that follow act on the active map.
    other->Close(true);
    Pump(20);
    ASSERT_EQ(m_Frame->GetActiveImageFrame(), frame);
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("saved.png")));
    FinishSaves(m_Frame);
    EXPECT_FALSE(SaysTheMapChanged()) << "a save or another map's change";

    // The order matters, as each change starts from the map the one before left. Undo takes back
    // the clean-up, so the row for small regions returns. Each rowAfter is the start of a row the
    // new report must hold.
    const struct
    {
        const char* change;
        std::function<void()> make;
        const char* rowAfter;
    } cases[] = {
        {"Snap Off-Palette Pixels", [&] { SendMenu(m_Frame, ID_SNAP_OFF_PALETTE); }, "Off-palette pixels : 0"},
        {"Clean Up Specks", [&] { SendMenu(m_Frame, ID_CLEAN_UP_SPECKS); }, "Result : PASSED"},
        {"Undo", [&] { ChooseMenu(m_Frame, "Edit", "Undo"); }, "Regions smaller than 10 pixels : "},
        {"a stroke",
         [&] {
             // 10303 is the fourth palette button counted from 10300, which is Snow.
             ClickButton(m_Frame->FindWindow(10303));
             DragLeft(frame->GetCanvas(), {{100, 100}});
         },
         "Snow : "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_TRUE(SaysTheMapChanged());
        // The old text must stay while the notice is up; only Check Again may replace it, and the
        // new text then becomes the baseline for the next case.
        EXPECT_EQ(ReportText(), report);
        ClickButton(CheckWindow()->FindWindow(ID_CHECK_AGAIN));
        EXPECT_FALSE(SaysTheMapChanged());
        EXPECT_NE(ReportText(), report);
        EXPECT_GE(RowOf(c.rowAfter), 0);
        report = ReportText();
    }
}

// Beside the main window where the screen has room; otherwise at the map's
// right edge under its overview. Never over the tool bar.
TEST_F(PipelineCommandsTest, CheckMapOpensBesideTheMap)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenMap(SpeckledMap());
    ASSERT_NE(frame, nullptr);
    const wxRect screen = wxGetClientDisplayRect();
    for (const bool roomBeside : {true, false})
    {
        SCOPED_TRACE(roomBeside ? "room beside" : "no room beside");
        if (!roomBeside)
        {
            // Widening the main window to the full screen leaves no room beside it for the second
            // pass.
            m_Frame->SetSize(screen.width, 1080);
            // The resize reaches the map window only after events have run, so its edge is
            // awaited. This needs a display wide enough for that edge to pass x 1920.
            ASSERT_TRUE(WaitUntil([&] { return frame->GetScreenRect().GetRight() > 1920; }));
        }
        Pump(20);
        SendMenu(m_Frame, ID_CHECK_MAP);
        Pump(20);
        ASSERT_NE(CheckWindow(), nullptr);
        const wxRect check = CheckWindow()->GetScreenRect();
        const wxRect map = frame->GetScreenRect();
        EXPECT_FALSE(check.Intersects(m_Frame->GetPaintToolBar()->GetScreenRect()));
        EXPECT_TRUE(screen.Contains(check)) << check.x << ", " << check.y << " " << check.width << " x " << check.height;
        if (roomBeside)
        {
            // GetRight() is the last column inside a rectangle, so the next free one is 1 further:
            // a window at x 0 with width 1600 gives 1599, and the check window starts at 1600.
            EXPECT_EQ(check.x, m_Frame->GetScreenRect().GetRight() + 1);
            EXPECT_EQ(check.y, map.y);
        }
        else
        {
            EXPECT_EQ(check.GetRight(), map.GetRight());
            EXPECT_FALSE(check.Intersects(frame->GetOverview()->GetScreenRect()));
        }
        // Closed on each pass so that the next command has to place a new window.
        CheckWindow()->Close();
        Pump();
    }
}
