/*
 * Drives the main frame through its menu commands and checks what the user would then see: the
 * menu bar, the log window, the About and Help boxes and the closing of the frame. Each test calls
 * StartFrame before it touches m_Frame, which the fixture shares with its helpers. The menu test
 * compares the live menu bar with a table of expected items. The box tests run a menu command
 * under wxTEST_DIALOG, and an expectation object copies the dialog's state into the test's local
 * variables, which are checked once the command returns.
 */
#include "GuiTestSupport.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/HelpDialog.h"

#include <wx/menu.h>

namespace
{
// One row of the expected menu bar. The kind defaults to a normal item, so only separators, check
// items and radio items need to name it.
struct ExpectedItem
{
    const char* menu;
    const char* label;
    int id;
    wxItemKind kind = wxITEM_NORMAL;
};

// The order of the rows matters, because the menu test walks them with one running index, menu
// after menu. A label holds its shortcut after a tab, and a separator is an empty label with
// wxID_SEPARATOR. Ids are written as plain numbers, so renumbering a constant in the program shows
// up as a failure.
const ExpectedItem kMenuItems[] = {
    {"Biome", "New Biome", 10201},
    {"Biome", "Load Existing PNG File", 10202},
    {"Biome", "Save PNG File", 10203},
    {"Biome", "Close the editor", 10205},
    {"Biome", "Show Log Window", 10206},
    {"Biome", "Hide Log Window", 10207},
    {"Biome", "Close Map\tCtrl+W", 12002},
    {"Biome", "Export Biome Masks", 12302},
    {"Biome", "Save\tCtrl+S", 12210},
    {"Biome", "Compare With...", 12700},
    {"Biome", "Open Recent", 12600},
    {"Edit", "Undo\tCtrl+Z", 12000},
    {"Edit", "Redo\tCtrl+Y", 12001},
    {"View", "Zoom In\tCtrl++", 12200},
    {"View", "Zoom Out\tCtrl+-", 12201},
    {"View", "Whole Map\tCtrl+0", 12202},
    {"View", "", wxID_SEPARATOR, wxITEM_SEPARATOR},
    {"View", "Next Change\tF8", 12702},
    {"View", "Previous Change\tShift+F8", 12703},
    {"View", "", wxID_SEPARATOR, wxITEM_SEPARATOR},
    {"View", "Reference Image...", 12610},
    {"View", "Show Reference\tCtrl+Shift+H", 12611, wxITEM_CHECK},
    {"View", "Highlight Biome\tH", 12612, wxITEM_CHECK},
    {"View", "Show Borders", 12613, wxITEM_CHECK},
    {"View", "Colour-Blind-Safe Colours", 12614, wxITEM_CHECK},
    {"Tools", "Flood Fill", 10213},
    {"Tools", "Biome Coverage", 12100},
    {"Tools", "Find Off-Palette Pixels", 12101},
    {"Tools", "Snap Off-Palette Pixels", 12102},
    {"Tools", "Check Map", 12300},
    {"Tools", "Clean Up Specks", 12301},
    {"Tools", "", wxID_SEPARATOR, wxITEM_SEPARATOR},
    {"Tools", "Paint Brush\tB", 12211, wxITEM_RADIO},
    {"Tools", "Bucket Fill\tG", 12212, wxITEM_RADIO},
    {"Tools", "Replace Colour\tShift+R", 12213, wxITEM_RADIO},
    {"Tools", "Pick Colour\tI", 12214, wxITEM_RADIO},
    {"Tools", "Eraser\tE", 12215, wxITEM_RADIO},
    {"Tools", "Rectangle\tU", 12216, wxITEM_RADIO},
    {"Tools", "Ellipse\tShift+U", 12217, wxITEM_RADIO},
    {"Tools", "Polygon\tP", 12218, wxITEM_RADIO},
    {"Tools", "Lasso\tL", 12219, wxITEM_RADIO},
    {"Tools", "", wxID_SEPARATOR, wxITEM_SEPARATOR},
    {"Tools", "Paint Only On...", 12504},
    {"Tools", "Paint Only On Unpainted\tShift+O", 12505, wxITEM_CHECK},
    {"Tools", "Smooth Borders...", 12510},
    {"Palette", "Load Palette", 10221},
    {"Palette", "Save Palette", 10222},
    {"Paint Tools", "Load Paint Brush", 10241},
    {"Paint Tools", "Save Paint Brush", 10242},
    {"Paint Tools", "Load Paint Bar", 10243},
    {"Paint Tools", "Save Paint Bar", 10244},
    {"Paint Tools", "", wxID_SEPARATOR, wxITEM_SEPARATOR},
    {"Paint Tools", "Round Brush", 12500},
    {"Paint Tools", "Square Brush", 12501},
    {"Paint Tools", "Larger Brush\t]", 12502},
    {"Paint Tools", "Smaller Brush\t[", 12503},
    {"Help & About", "Help", 10251},
    {"Help & About", "About", 10252},
};

template <class Dialog>
class ExpectInfoBox : public wxExpectModalBase<Dialog, ExpectInfoBox<Dialog>>
{
public:
    // The pointers are kept, not owned: the caller's variables must outlive the wxTEST_DIALOG
    // statement.
    ExpectInfoBox(wxString* text, wxString* title, wxSize* size, bool* editable)
        : m_Text(text), m_Title(title), m_Size(size), m_Editable(editable)
    {
    }

protected:
    // Runs in place of waiting for a user. It is const, so results leave through the pointers, and
    // the return value becomes the result of ShowModal.
    int OnInvoked(Dialog* dialog) const override
    {
        *m_Text = dialog->GetTextCtrl()->GetValue();
        *m_Title = dialog->GetTitle();
        *m_Size = dialog->GetSize();
        *m_Editable = dialog->GetTextCtrl()->IsEditable();
        // Holds for both box types this template is used with, so the Help box's text control is
        // expected to be named "About" too.
        EXPECT_EQ(dialog->GetTextCtrl()->GetName(), "About");
        EXPECT_EQ(dialog->GetName(), "dialog");
        EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
        return wxID_CANCEL;
    }

private:
    wxString* m_Text;
    wxString* m_Title;
    wxSize* m_Size;
    bool* m_Editable;
};
}

TEST_F(FrameTest, FrameOpensAtTopLeftWithTitleAndSize)
{
    StartFrame();
    EXPECT_EQ(m_Frame->GetTitle(), "Zone Painter");
    EXPECT_EQ(m_Frame->GetName(), "frame");
    EXPECT_EQ(m_Frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(m_Frame->GetSize(), wxSize(1920, 1080));
}

TEST_F(FrameTest, MenusAreBuiltAsListed)
{
    StartFrame();
    wxMenuBar* bar = m_Frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"Biome", "Edit", "View", "Tools", "Palette", "Paint Tools", "Help & About"};
    // Stops the test on a wrong count, since the loop below indexes titles by menu position.
    ASSERT_EQ(bar->GetMenuCount(), std::size(titles));
    // Never reset between menus: Biome fills rows 0 to 10, so Edit starts at row 11 and View at
    // row 13.
    size_t row = 0;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
    {
        EXPECT_EQ(bar->GetMenuLabel(m), titles[m]);
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
        {
            // An extra menu item must end the test here, before the table is read past its end.
            ASSERT_LT(row, std::size(kMenuItems));
            EXPECT_STREQ(kMenuItems[row].menu, titles[m]);
            EXPECT_EQ(item->GetItemLabel(), kMenuItems[row].label);
            EXPECT_EQ(item->GetId(), kMenuItems[row].id);
            EXPECT_EQ(item->GetKind(), kMenuItems[row].kind);
            EXPECT_TRUE(item->GetHelp().empty());
            ++row;
        }
    }
    // The loop sees only items that exist, so this catches ones missing from the end of the last
    // menu.
    EXPECT_EQ(row, std::size(kMenuItems));
}

TEST_F(FrameTest, LogWindowStartsHiddenAndShowsItsStartText)
{
    StartFrame();
    wxTextCtrl* log = m_Frame->GetLogWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsShown());
    EXPECT_EQ(log->GetName(), "Log");
    EXPECT_FALSE(log->IsEditable());
    EXPECT_TRUE(log->IsMultiLine());

    SendMenu(m_Frame, ID_SHOW_LOG);
    EXPECT_TRUE(log->IsShown());
    EXPECT_EQ(log->GetSize().x, 400);
    EXPECT_EQ(LogText(), "Logging Data\n");
    // Sending the command again must leave the window shown: it sets a state and does not toggle.
    SendMenu(m_Frame, ID_SHOW_LOG);
    EXPECT_TRUE(log->IsShown());

    SendMenu(m_Frame, ID_HIDE_LOG);
    EXPECT_FALSE(log->IsShown());
    SendMenu(m_Frame, ID_HIDE_LOG);
    EXPECT_FALSE(log->IsShown());
    // Showing and hiding write nothing to the log themselves.
    EXPECT_EQ(LogText(), "Logging Data\n");
}

TEST_F(FrameTest, ShownLogTakesRoomFromTheMapArea)
{
    StartFrame();
    // Measured rather than derived from the frame's 1920, so the width of borders does not matter.
    const int fullWidth = m_Frame->GetClientWindow()->GetSize().x;
    SendMenu(m_Frame, ID_SHOW_LOG);
    EXPECT_EQ(m_Frame->GetClientWindow()->GetSize().x, fullWidth - 400);
    SendMenu(m_Frame, ID_HIDE_LOG);
    EXPECT_EQ(m_Frame->GetClientWindow()->GetSize().x, fullWidth);
}

TEST_F(FrameTest, AboutBoxShowsItsTextEveryTime)
{
    StartFrame();
    // The second round checks that a box opened before does not spoil the next one.
    for (int time = 0; time < 2; ++time)
    {
        wxString text, title;
        wxSize size;
        // Starts as true so that the check below fails if the dialog was never inspected.
        bool editable = true;
        wxTEST_DIALOG(SendMenu(m_Frame, ID_ABOUT),
                      ExpectInfoBox<AboutDialog>(&text, &title, &size, &editable));
        EXPECT_EQ(title, "About");
        EXPECT_EQ(size, wxSize(591, 223));
        EXPECT_FALSE(editable);
        EXPECT_EQ(text, "This program was written using the wxWidgets framework for cross platform GUI "
                        "development.\n\nGiven freely to the community");
    }
}

TEST_F(FrameTest, HelpBoxShowsTheHelpText)
{
    StartFrame();
    wxString text, title;
    wxSize size;
    bool editable = true;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_HELP), ExpectInfoBox<HelpDialog>(&text, &title, &size, &editable));
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(size, wxSize(700, 600));
    EXPECT_FALSE(editable);
    // The '\0' turns off wxSplit's escape character, so a backslash in the text would stay as it
    // is.
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    // Must stop the test on a mismatch, because lines up to index 43 are read below. Blank lines
    // count as entries.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[0], "This program was written using the wxWidgets framework for cross platform GUI development.");
    EXPECT_EQ(lines[12], "Save Paint Brush  - saves the currently selected paint brush to a file.");
    EXPECT_EQ(lines[22], "BLUE COMPONENT 0 -255");
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], ".TBR are text brush files. ");
    EXPECT_EQ(lines[31], "[TYPE] 1 for PNG IMAGE brushes ");
    EXPECT_EQ(lines[43], "[RESERVED] reserved for future use");
    EXPECT_FALSE(text.EndsWith("\n"));
}

// Hidden boxes of earlier uses must not pile up until the program ends.
TEST_F(FrameTest, EachAboutOrHelpBoxReplacesTheOneBefore)
{
    StartFrame();
    for (int time = 0; time < 3; ++time)
    {
        wxTEST_DIALOG(SendMenu(m_Frame, ID_ABOUT), wxExpectDismissableModal<AboutDialog>(wxID_CANCEL));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_HELP), wxExpectDismissableModal<HelpDialog>(wxID_CANCEL));
    }
    // Lets pending events and deferred deletions run before the boxes are counted.
    Pump(20);
    int aboutBoxes = 0;
    int helpBoxes = 0;
    for (wxWindow* child : m_Frame->GetChildren())
    {
        // A box waiting for deletion may still be listed as a child, so it is left out. The
        // condition adds 1 or 0.
        aboutBoxes += dynamic_cast<AboutDialog*>(child) != nullptr && !child->IsBeingDeleted();
        helpBoxes += dynamic_cast<HelpDialog*>(child) != nullptr && !child->IsBeingDeleted();
    }
    // Three rounds opened three boxes of each type; the last of each stays as a child of the
    // frame.
    EXPECT_EQ(aboutBoxes, 1);
    EXPECT_EQ(helpBoxes, 1);
}

TEST_F(FrameTest, CloseTheEditorWithoutChangesClosesTheFrameWithoutAsking)
{
    StartFrame();
    NewMap();
    // Taken now, because the frame can't be asked for its id once it is gone.
    wxWindowID frameId = m_Frame->GetId();
    SendMenu(m_Frame, ID_CLOSE_EDITOR);
    // A closed top-level window is deleted later, from the event loop, so the lookup below needs
    // this.
    Pump(20);
    EXPECT_EQ(wxWindow::FindWindowById(frameId), nullptr);
    // The frame no longer exists, so nothing that runs later may reach it through this pointer.
    m_Frame = nullptr;
}
