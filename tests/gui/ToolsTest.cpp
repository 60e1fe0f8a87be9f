/*
 * Drives the four tools, saving and the keyboard shortcuts through menus, mouse events and key
 * presses, as a user would. Painting tests stamp squares on a 4096 x 4096 map, choose a colour and
 * a tool, click, and then compare pixels of the canvas image or of a saved PNG. Log checks note
 * the log's length first and read just the text added after it. Key presses are handled later by
 * the event loop, so tests wait for their effect before going on.
 */
#include "GuiTestSupport.h"
#include "MapSizeAnswer.h"
#include "RealInput.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
// Used both as menu labels and as the text after "Tool : ". The first is the tool checked at
// start, and the last is the one still chosen when a loop over the list ends.
const char* const kTools[] = {"Paint Brush", "Bucket Fill", "Replace Colour", "Pick Colour"};
// The first three are entries 0, 1 and 3 of the built-in palette; black is what an unpainted pixel
// holds.
const Rgb kForest{0, 64, 0};
const Rgb kDesert{255, 228, 119};
const Rgb kSnow{255, 255, 255};
const Rgb kBlack{0, 0, 0};

// The texts of the fields of a map window's row, read from their labels.
void CollectRowLabels(wxWindow* window, std::vector<wxString>& labels)
{
    // Goes down through all levels of children, so a field is found even when it sits inside a
    // nested panel.
    for (wxWindow* child : window->GetChildren())
    {
        if (child->GetName() == "status_field")
            labels.push_back(child->GetLabel());
        CollectRowLabels(child, labels);
    }
}

bool RowShows(cBiomeImageFrame* map, const wxString& text)
{
    std::vector<wxString> labels;
    CollectRowLabels(map, labels);
    // The whole label has to match; a field that merely contains the text does not count.
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

bool IsChecked(wxFrame* frame, const char* label)
{
    IsMenuEnabled(frame, "Tools", label);
    return frame->GetMenuBar()->IsChecked(MenuId(frame, "Tools", label));
}

// A left click at client point (x, y), Ctrl held or not.
void Click(c_Canvas* canvas, int x, int y, bool ctrl = false)
{
    // The press is built by hand so that it can carry the Ctrl state; the release is sent without
    // it.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = x;
    down.m_y = y;
    down.m_leftDown = true;
    down.m_controlDown = ctrl;
    down.SetEventObject(canvas);
    canvas->ProcessWindowEvent(down);
    SendMouse(canvas, wxEVT_LEFT_UP, x, y, false);
    Pump();
}

// The built-in brush paints the 40 x 40 square from 8 pixels above and
// left of where it is stamped.
void Stamp(c_Canvas* canvas, int x, int y)
{
    DragLeft(canvas, {{x, y}});
}

class ToolsTest : public FrameTest
{
protected:
    // The button colours the active map only, so a map must be open before this is called.
    void ChoosePaletteEntry(int index) { ClickButton(m_Frame->FindWindow(10300 + index)); }

    wxImage SaveAs(const std::string& name)
    {
        wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File(name)));
        // The save may still be running when the menu command returns, so it has to finish before
        // the file is read back.
        FinishSaves(m_Frame);
        return wxImage(File(name), wxBITMAP_TYPE_PNG);
    }
};
}

TEST_F(ToolsTest, ToolsAreRadioItemsAndEveryMapShowsTheChosenOne)
{
    StartFrame();
    // Only the second map is active; the first shows that a choice of tool reaches the other
    // windows too.
    cBiomeImageFrame* maps[] = {NewMap(4), NewMap(4)};
    for (const char* tool : kTools)
    {
        const int id = MenuId(m_Frame, "Tools", tool);
        ASSERT_NE(id, wxNOT_FOUND) << tool;
        EXPECT_EQ(m_Frame->GetMenuBar()->FindItem(id)->GetKind(), wxITEM_RADIO);
    }
    EXPECT_TRUE(IsChecked(m_Frame, "Paint Brush"));
    std::vector<const void*> cursors;
    for (const char* tool : kTools)
    {
        SCOPED_TRACE(tool);
        ChooseMenu(m_Frame, "Tools", tool);
        EXPECT_TRUE(IsChecked(m_Frame, tool));
        for (cBiomeImageFrame* map : maps)
        {
            EXPECT_TRUE(RowShows(map, wxString("Tool : ") + tool));
            EXPECT_EQ(map->GetToolText(), wxString("Tool : ") + tool);
        }
        const wxCursor& cursor = maps[0]->GetCanvas()->GetCursor();
        cursors.push_back(cursor.IsOk() ? static_cast<const void*>(cursor.GetCursor()) : nullptr);
    }
    // Without a cursor file the Paint Brush shows the standard cursor; each
    // other tool shows one of its own.
    std::sort(cursors.begin(), cursors.end());
    // Sorting puts equal handles side by side, so unique reaches the end only when all four
    // differ. The standard cursor may be counted as nullptr.
    EXPECT_EQ(std::unique(cursors.begin(), cursors.end()), cursors.end());
    // A map opened later starts with the chosen tool.
    EXPECT_EQ(NewMap(4)->GetToolText(), "Tool : Pick Colour");
}

// The row's fields carry their texts as labels.
TEST_F(ToolsTest, TheRowsTextsAreItsFieldsLabels)
{
    StartFrame();
    cBiomeImageFrame* map = NewMap(4);
    // A move with no button held updates the position field without painting, so the pixel under
    // it stays unpainted.
    SendMouse(map->GetCanvas(), wxEVT_MOTION, 21, 20, false);
    Pump();
    EXPECT_TRUE(RowShows(map, "X : 21  Y : 20"));
    EXPECT_TRUE(RowShows(map, "Unpainted"));
    EXPECT_TRUE(RowShows(map, map->GetZoomText()));
    EXPECT_TRUE(RowShows(map, "Tool : Paint Brush"));
}

TEST_F(ToolsTest, BucketFillGivesTheClickedRegionThePaintColourAsOneStep)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    // The square covers columns and rows 92 to 131 in Forest; the click at (110, 110) lands inside
    // it.
    Stamp(canvas, 100, 100);
    ChoosePaletteEntry(3);
    ChooseMenu(m_Frame, "Tools", "Bucket Fill");
    Click(canvas, 110, 110);
    // This has to be checked before SaveAs, because a finished save takes the mark away.
    EXPECT_TRUE(m_Frame->GetActiveImageFrame()->GetTitle().EndsWith(" *"));
    wxImage saved = SaveAs("region.png");
    // 92 and 131 are the first and last filled pixels on the diagonal; 91 and 132 lie just outside
    // and show that the fill stopped at the edge.
    EXPECT_EQ(PixelOf(saved, 92, 92), kSnow);
    EXPECT_EQ(PixelOf(saved, 131, 131), kSnow);
    EXPECT_EQ(PixelOf(saved, 91, 92), kBlack);
    EXPECT_EQ(PixelOf(saved, 132, 131), kBlack);

    // The region has the colour already: no step, no mark.
    Click(canvas, 100, 100);
    EXPECT_FALSE(m_Frame->GetActiveImageFrame()->IsModified());
    // As the second click added no step, this undo takes back the first fill and the square is
    // Forest again.
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(PixelOf(canvas->GetImage(), 100, 100), kForest);

    // Black around the square is one region too.
    Click(canvas, 3000, 10);
    // The paint colour is still Snow. The fill spreads round the square to the far corners and
    // leaves the square itself alone.
    saved = SaveAs("around.png");
    EXPECT_EQ(PixelOf(saved, 4095, 4095), kSnow);
    EXPECT_EQ(PixelOf(saved, 0, 0), kSnow);
    EXPECT_EQ(PixelOf(saved, 100, 100), kForest);
}

TEST_F(ToolsTest, ReplaceColourRecoloursEveryPixelOfTheClickedColour)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    Stamp(canvas, 100, 100);
    Stamp(canvas, 300, 200);
    ChoosePaletteEntry(1);
    // Stamped between the two colour choices, so this square is Desert and must survive the
    // replacement of Forest by Snow.
    Stamp(canvas, 500, 100);
    ChooseMenu(m_Frame, "Tools", "Replace Colour");
    ChoosePaletteEntry(3);
    Click(canvas, 100, 100);
    // The square at (300, 200) touches neither the clicked one nor its region, yet it changes as
    // well, unlike with a bucket fill.
    const wxImage saved = SaveAs("replaced.png");
    EXPECT_EQ(PixelOf(saved, 100, 100), kSnow);
    EXPECT_EQ(PixelOf(saved, 300, 200), kSnow);
    EXPECT_EQ(PixelOf(saved, 500, 100), kDesert);
    EXPECT_EQ(PixelOf(saved, 10, 10), kBlack);
    // One undo is enough for all replaced pixels, including those far from the click.
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(PixelOf(canvas->GetImage(), 300, 200), kForest);
}

// Pick Colour, and a Ctrl+click with any other tool, take the clicked
// colour as a palette button does, or say why not.
TEST_F(ToolsTest, PickingTakesThePaletteEntryOfTheClickedColour)
{
    StartFrame();
    c_Canvas* canvas = NewMap(4)->GetCanvas();
    ChoosePaletteEntry(2);
    Stamp(canvas, 100, 100);
    // Written straight into the image, because no palette button could paint a colour that the
    // palette lacks.
    canvas->GetImage().SetRGB(700, 700, 1, 2, 3);
    // Copy is needed because assigning a wxImage shares its pixels, and a later change could then
    // go unnoticed. It is taken after the odd pixel is set, so that pixel belongs to the expected
    // state.
    const wxImage before = canvas->GetImage().Copy();
    const struct
    {
        const char* tool;
        bool ctrl;
        wxPoint where;
        const char* logged;
        Rgb colour;
    } cases[] = {
        {"Pick Colour", false, {100, 100}, "Selected Event ID : 2\n", {255, 168, 0}},
        {"Pick Colour", false, {10, 10}, "Unpainted is not a paint colour\n", kForest},
        {"Bucket Fill", true, {700, 700}, "Not a palette colour : 1 2 3\n", kForest},
        {"Paint Brush", true, {100, 100}, "Selected Event ID : 2\n", {255, 168, 0}},
        {"Replace Colour", true, {10, 10}, "Unpainted is not a paint colour\n", kForest},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tool << " at " << c.where.x << ", " << c.where.y);
        ChooseMenu(m_Frame, "Tools", c.tool);
        // Puts the paint colour back to Forest, so a refused pick must leave Forest and a
        // successful one must show (255, 168, 0). The button logs a line of its own, hence the log
        // length is taken afterwards.
        ChoosePaletteEntry(0);
        const std::size_t logged = LogText().length();
        Click(canvas, c.where.x, c.where.y, c.ctrl);
        EXPECT_EQ(LogText().Mid(logged), c.logged);
        const wxColour colour = canvas->GetPaintColour();
        EXPECT_EQ((Rgb{colour.Red(), colour.Green(), colour.Blue()}), c.colour);
        // Compares all three bytes of every pixel: picking paints nothing, even when Ctrl is held
        // with a painting tool.
        EXPECT_EQ(std::memcmp(canvas->GetImage().GetData(), before.GetData(), 4096 * 4096 * 3), 0);
    }
}

// Save writes where the map came from without a dialog; a map with no file
// yet is saved as Save PNG File saves it, and then has one.
TEST_F(ToolsTest, SaveWritesTheMapToItsFileWithoutAsking)
{
    SaveFixturePng(wxImage(4096, 4096, true), File("opened.png"));
    StartFrame();
    wxArrayString paths;
    paths.Add(File("opened.png"));
    m_Frame->OpenMapFiles(paths);
    Pump(20);
    cBiomeImageFrame* opened = m_Frame->GetActiveImageFrame();
    Stamp(opened->GetCanvas(), 100, 100);
    std::size_t logged = LogText().length();
    // The map was opened from a file, so Save knows where to write; the log names the command and
    // then that path.
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Save"); });
    EXPECT_EQ(LogText().Mid(logged), "Selected Biome->Save\n" + File("opened.png") + "\n");
    FinishSaves(m_Frame);
    const wxImage written(File("opened.png"), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(std::memcmp(written.GetData(), opened->GetCanvas()->GetImage().GetData(), 4096 * 4096 * 3), 0);
    // Guards the comparison above, which would also hold if neither the canvas nor the file had
    // been painted.
    EXPECT_NE(std::memcmp(written.GetData(), wxImage(4096, 4096, true).GetData(), 4096 * 4096 * 3), 0);
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->GetTitle(), File("opened.png"));

    c_Canvas* fresh = NewMap(4)->GetCanvas();
    Stamp(fresh, 200, 200);
    logged = LogText().length();
    // This map has no file yet, so Save asks for a name and logs itself as Save PNG File.
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save"), ExpectFileDialog(File("new.png")));
    EXPECT_TRUE(LogText().Mid(logged).StartsWith("Selected Biome->Save PNG File\n"));
    // The first save may still run: the second waits for it, which gives
    // the map its file.
    Stamp(fresh, 400, 400);
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Save"); });
    FinishSaves(m_Frame);
    const wxImage saved(File("new.png"), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(PixelOf(saved, 200, 200), kForest);
    // The second stamp came after the first save was started, so finding it in the file proves
    // that the second save wrote there.
    EXPECT_EQ(PixelOf(saved, 400, 400), kForest);
    EXPECT_FALSE(m_Frame->GetActiveImageFrame()->IsModified());
}

// Keys typed with the pointer over the map, as a user types them.
TEST_F(ToolsTest, KeysChooseToolsAndRunTheFileCommands)
{
    StartFrame();
    cBiomeImageFrame* map = NewMap(4);
    c_Canvas* canvas = map->GetCanvas();
    canvas->SetFocus();
    Pump();
    // Each row changes the tool left by the row before, starting from Paint Brush, so no wait can
    // succeed without its key having worked.
    const struct
    {
        const char* key;
        bool shift;
        c_ToolKind tool;
    } toolKeys[] = {{"g", false, c_ToolKind::BucketFill},
                    {"r", true, c_ToolKind::ReplaceColour},
                    {"i", false, c_ToolKind::PickColour},
                    {"b", false, c_ToolKind::PaintBrush}};
    for (const auto& k : toolKeys)
    {
        SCOPED_TRACE(k.key);
        ASSERT_TRUE(PressKey(canvas, k.key, false, k.shift));
        EXPECT_TRUE(WaitUntil([&] { return canvas->GetTool() == k.tool; }));
    }
    // A plain R is no tool key. Its release comes after its press, so once
    // the release has arrived the press has been handled.
    ChooseMenu(m_Frame, "Tools", "Bucket Fill");
    bool released = false;
    const auto onRelease = [&](wxKeyEvent& event)
    {
        // The key code is the capital letter even for a plain r. Once set, the flag stays set
        // through later releases.
        released = released || event.GetKeyCode() == 'R';
        event.Skip();
    };
    canvas->Bind(wxEVT_KEY_UP, onRelease);
    PressKey(canvas, "r");
    EXPECT_TRUE(WaitUntil([&] { return released; }));
    // The handler refers to the local flag, so it must not stay bound after this function ends. It
    // has a name because Unbind needs the same object that Bind was given.
    canvas->Unbind(wxEVT_KEY_UP, onRelease);
    EXPECT_EQ(canvas->GetTool(), c_ToolKind::BucketFill);

    Stamp(canvas, 100, 100);
    // The wait belongs inside the macro: the dialog opens only when the key press is handled, and
    // the prepared answer must still be in place then.
    wxTEST_DIALOG(PressKey(canvas, "s", true); WaitUntil([&] { return !map->IsModified(); }),
                  ExpectFileDialog(File("keyed.png")));
    EXPECT_EQ(PixelOf(wxImage(File("keyed.png"), wxBITMAP_TYPE_PNG), 100, 100), kForest);
    // The first save already logged Save PNG File, so only text after this point can show that
    // Ctrl+Shift+S asked for a name again, although the map now has a file.
    const std::size_t logged = LogText().length();
    wxTEST_DIALOG(PressKey(canvas, "s", true, true);
                  WaitUntil([&] { return LogText().Mid(logged).Contains("Save PNG File"); }),
                  ExpectFileDialog(File("other.png"), wxID_CANCEL));
    wxTEST_DIALOG(PressKey(canvas, "o", true); WaitUntil([&] { return LogText().Contains("Load PNG File"); }),
                  ExpectFileDialog(File("none.png"), wxID_CANCEL));
    {
        MapSizeAnswer answer(4);
        PressKey(canvas, "n", true);
        // A new map becomes the active one, so a change of active window shows that Ctrl+N opened
        // it.
        EXPECT_TRUE(WaitUntil([&] { return m_Frame->GetActiveImageFrame() != map; }));
    }
}

// A letter typed into a text field of the main window stays there.
TEST_F(ToolsTest, ToolKeysLeaveTypingAlone)
{
    StartFrame();
    NewMap(4);
    // The main frame is the parent, so its shortcut handling is in play while the field has the
    // keyboard.
    auto* field = new wxTextCtrl(m_Frame, wxID_ANY, "", wxPoint(600, 300), wxSize(200, 40));
    field->Raise();
    field->SetFocus();
    Pump(20);
    ASSERT_TRUE(PressKey(field, "g"));
    // Once the letter is in the field, the key press has been handled, and the tool check below
    // can no longer run too early.
    EXPECT_TRUE(WaitUntil([&] { return field->GetValue() == "g"; }));
    EXPECT_EQ(m_Frame->GetTool(), c_ToolKind::PaintBrush);
    field->Destroy();
}

// Closing the last map, rebuilding the tool bar or hiding the log takes
// away the window that had the keyboard: the file keys still reach the
// main frame.
TEST_F(ToolsTest, FileKeysWorkWhenTheWindowWithTheKeyboardGoes)
{
    StartFrame();
    // A case moves the keyboard focus to some window and then removes or hides that window. The
    // first does nothing and covers the state right after start.
    const struct
    {
        const char* name;
        std::function<void()> takeAway;
    } cases[] = {
        {"nothing opened yet", [] {}},
        {"the last map closed with Ctrl+W",
         [&] {
             c_Canvas* canvas = NewMap(4)->GetCanvas();
             canvas->SetFocus();
             Pump();
             PressKey(canvas, "w", true);
         }},
        {"the last map closed from the menu",
         [&] {
             NewMap(4)->GetCanvas()->SetFocus();
             Pump();
             ChooseMenu(m_Frame, "Biome", "Close Map");
         }},
        {"the tool bar rebuilt by Load Palette",
         [&] {
             m_Frame->FindWindow(10300)->SetFocus();
             Pump();
             WriteWholeFile(File("one.pal"), "Swamp\n10\n20\n30\n");
             wxTEST_DIALOG(ChooseMenu(m_Frame, "Palette", "Load Palette"), ExpectFileDialog(File("one.pal")));
         }},
        {"the log hidden",
         [&] {
             // The log has to be visible before it can take the focus that hiding it then removes.
             ChooseMenu(m_Frame, "Biome", "Show Log Window");
             m_Frame->GetLogWindow()->SetFocus();
             Pump();
             ChooseMenu(m_Frame, "Biome", "Hide Log Window");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.takeAway();
        // Closing a map may take a few events; the file keys are tried only once no map is left.
        ASSERT_TRUE(WaitUntil([&] { return m_Frame->GetActiveImageFrame() == nullptr; }));
        Pump(20);
        // Taken anew in each round, since earlier rounds have already logged Load PNG File.
        const std::size_t logged = LogText().length();
        wxTEST_DIALOG(PressKey(m_Frame, "o", true);
                      WaitUntil([&] { return LogText().Mid(logged).Contains("Load PNG File"); }),
                      ExpectFileDialog(File("none.png"), wxID_CANCEL));
        MapSizeAnswer answer(4);
        PressKey(m_Frame, "n", true);
        EXPECT_TRUE(WaitUntil([&] { return m_Frame->GetActiveImageFrame() != nullptr; }));
        // The check above does not stop the test, so the pointer may still be null here. Closing
        // the map, with no chance to refuse, gives the next round a frame without maps.
        if (cBiomeImageFrame* opened = m_Frame->GetActiveImageFrame())
            opened->Close(true);
        Pump(20);
    }
}
