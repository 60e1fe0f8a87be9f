#pragma once

#include "app/ZonePainterFrame.h"
#include "support/TempDir.h"
#include "support/WindowEvents.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/wx.h>

#include <functional>
#include <memory>
#include <vector>

class c_Canvas;
class cBiomeImageFrame;

// Sends a menu command to the frame the way a menu click does.
void SendMenu(wxWindow* frame, int id);

// Saves run in the background: this waits for every map's save to end and
// finishes it, as closing the map would (its title, or its failure shown).
void FinishSaves(cZonePainterFrame* frame);

// The ID of a menu item found by its menu's title and its label (without
// its accelerator), as the user finds it; wxNOT_FOUND when there is none.
int MenuId(wxFrame* frame, const wxString& menu, const wxString& label);
// Chooses a menu item by its labels.
void ChooseMenu(wxFrame* frame, const wxString& menu, const wxString& label);
// Whether the item is enabled once the menus have been brought up to date.
bool IsMenuEnabled(wxFrame* frame, const wxString& menu, const wxString& label);

// Left button down at the first point, dragged through the others, up at
// the last.
void DragLeft(wxWindow* canvas, std::initializer_list<wxPoint> points);

// Clicks a button the way the user does: the event starts at the button and
// propagates to its parents.
void ClickButton(wxWindow* button);

// Answers a file dialog with a path. GTK's native chooser takes the path
// asynchronously, so this waits until the dialog reports it.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog>
{
public:
    // startFolder, when given, receives the folder the dialog started in.
    explicit ExpectFileDialog(const wxString& path, int id = wxID_OK, wxString* startFolder = nullptr)
        : m_Path(path), m_Id(id), m_StartFolder(startFolder)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString m_Path;
    int m_Id;
    wxString* m_StartFolder;
};

// Runs code and fails the test on any dialog it shows.
template <class Code>
void WithoutDialogs(Code&& code)
{
    wxTestingModalHook hook(__FILE__, __LINE__, "WithoutDialogs");
    code();
    hook.CheckUnmetExpectations();
}

// What a message box showed.
struct c_ShownMessageBox
{
    wxString message;
    wxString caption;
    long style = 0;
};

// Answers a message box with OK and keeps what it showed.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    explicit ExpectMessageBox(c_ShownMessageBox* shown) : m_Shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    c_ShownMessageBox* m_Shown;
};

// A failed save showed its error line, the one it logged, in an error box.
void ExpectErrorBoxOfLoggedLine(const c_ShownMessageBox& shown, const wxString& log, const wxString& lineStart);

// The frame under test, started in a fresh working directory that the test
// may fill with default files first.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the frame now (after the test placed its start-up files).
    cZonePainterFrame* StartFrame();
    // Opens a new black map of side 1024 * units through New Biome.
    cBiomeImageFrame* NewMap(int units = 4);
    c_Canvas* ActiveCanvas();
    wxString LogText() const;
    std::string File(const std::string& name) const { return m_Dir.File(name); }
    const std::string& Dir() const { return m_Dir.Path(); }

    TempDir m_Dir;
    // The frame's settings folder ($XDG_CONFIG_HOME), empty at the start.
    TempDir m_Config;
    std::string m_OtherConfig;
    std::unique_ptr<ScopedWorkingDir> m_WorkingDir;
    cZonePainterFrame* m_Frame = nullptr;
};

// Writes a map or picture for a test to open at the fastest PNG settings (no
// row filters, least compression): the files are many and large, and what
// they hold is what matters.
bool SaveFixturePng(wxImage image, const std::string& path);
// The same for a fixture that the cases of a table share: made and written
// once per process under its name, then copied to path.
bool SharedFixturePng(const std::string& name, const std::function<wxImage()>& make, const std::string& path);

// Whether the file is a PNG of that size, as its header says.
bool IsPngOfSize(const std::string& path, const wxSize& size);

// The buttons on the tool bar in order, with their IDs; a separator is 0.
std::vector<int> ToolBarIds(wxToolBar* toolBar);
wxString ToolTipOf(wxToolBar* toolBar, int id);

// What a window shows on screen once its pending repaints are done, read
// back from the window.
wxImage ShownPixels(wxWindow* window, const wxSize& size);

// Writes into the map's area through its document, as a command of the
// program would: recorded, journalled and announced.
void ChangeMapPixels(c_Canvas* canvas, const wxRect& area, const std::function<void(wxImage& map)>& write);

// GTK applies style and layout changes (focus, hover, a retitled tab) in
// its next frame, which may redraw whole windows: this asks for a frame
// and lets it finish, so that a count of repaints that follows sees only
// those it causes.
void LetPendingRepaintsFinish(wxWindow* window);

// Pixel (x, y) of an image as one comparable value.
struct Rgb
{
    unsigned char r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb PixelOf(const wxImage& image, int x, int y);
std::ostream& operator<<(std::ostream& out, const Rgb& rgb);
