// What the program keeps between runs, through the real frame: Open Recent,
// the folder of each kind of file question, the window's place and the log
// window, and what a damaged settings file does.
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "raster/BlackMap.h"

#include <wx/filename.h>
#include <wx/menu.h>

#include <sys/stat.h>

namespace
{
// The file names that Biome > Open Recent shows, in order, each after its
// number.
std::vector<wxString> RecentLabels(wxFrame* frame)
{
    // Stays empty when the menu has no such item or the item has no submenu.
    std::vector<wxString> labels;
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(ID_OPEN_RECENT);
    if (recent == nullptr || recent->GetSubMenu() == nullptr)
        return labels;
    for (const wxMenuItem* item : recent->GetSubMenu()->GetMenuItems())
    {
        // Cut at the first space only, so a path with spaces stays whole: "1 /some dir/a.png"
        // becomes "1 a.png". Dropping the folder lets tests compare against fixed names.
        const wxString label = item->GetItemLabelText();
        labels.push_back(label.BeforeFirst(' ') + " " + wxFileName(label.AfterFirst(' ')).GetFullName());
    }
    return labels;
}

void MakeFolder(const std::string& path)
{
    // Missing parents are created too, and a folder already there is no failure. A failed ASSERT
    // leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) << path;
}

// Adds map files and a restart to the frame fixture. The configuration folder outlives the frame,
// so a second StartFrame in the same test meets what the first one kept.
class SettingsTest : public FrameTest
{
protected:
    std::string SettingsFile() const { return m_Config.Path() + "/zone-painter/settings.ini"; }

    void WriteMap(const std::string& path) { ASSERT_TRUE(SaveFixturePng(CreateBlackMap(4096), path)) << path; }

    void LoadMap(const std::string& path, wxString* startFolder = nullptr)
    {
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path, wxID_OK, startFolder));
        Pump(20);
    }

    void RestartFrame()
    {
        // wxWidgets deletes a top-level window later, from the event loop. Without the Pump before
        // StartFrame the old and the new frame would exist together.
        m_Frame->Destroy();
        m_Frame = nullptr;
        Pump();
        StartFrame();
    }
};
}

TEST_F(SettingsTest, OpenRecentListsTheMapsMostRecentFirstAndOpensThem)
{
    WriteMap(File("a.png"));
    WriteMap(File("b.png"));
    StartFrame();
    // With nothing to list, the menu item is there but disabled.
    EXPECT_TRUE(RecentLabels(m_Frame).empty());
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "Biome", "Open Recent"));
    LoadMap(File("a.png"));
    LoadMap(File("b.png"));
    ASSERT_EQ(RecentLabels(m_Frame), (std::vector<wxString>{"1 b.png", "2 a.png"}));
    EXPECT_TRUE(IsMenuEnabled(m_Frame, "Biome", "Open Recent"));

    // Saving a map under another name puts that name first.
    wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PNG), ExpectFileDialog(File("c.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(RecentLabels(m_Frame), (std::vector<wxString>{"1 c.png", "2 b.png", "3 a.png"}));

    // The ids count from zero, so + 2 is the third entry, a.png. Opening it has to move it to the
    // front, not list it twice, and must not ask for a file.
    WithoutDialogs([&] { SendMenu(m_Frame, ID_RECENT_MAP_FIRST + 2); });
    Pump(20);
    ASSERT_NE(m_Frame->GetActiveImageFrame(), nullptr);
    EXPECT_EQ(m_Frame->GetActiveImageFrame()->GetFilePath(), File("a.png"));
    EXPECT_EQ(RecentLabels(m_Frame), (std::vector<wxString>{"1 a.png", "2 c.png", "3 b.png"}));
}

TEST_F(SettingsTest, AMapThatIsGoneIsSaidSoAndTakenOffTheList)
{
    WriteMap(File("a.png"));
    WriteMap(File("b.png"));
    StartFrame();
    LoadMap(File("a.png"));
    LoadMap(File("b.png"));
    // Removed behind the program's back while still listed. As b.png was loaded last, a.png is the
    // second entry, id + 1.
    ASSERT_EQ(std::remove(File("a.png").c_str()), 0);
    c_ShownMessageBox shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_RECENT_MAP_FIRST + 1), ExpectMessageBox(&shown));
    EXPECT_TRUE(shown.message.Contains(File("a.png"))) << shown.message;
    EXPECT_TRUE(LogText().Contains(shown.message + "\n")) << LogText();
    EXPECT_EQ(RecentLabels(m_Frame), (std::vector<wxString>{"1 b.png"}));
    // The restart shows that the entry is gone from the kept settings too, not just from the menu.
    RestartFrame();
    EXPECT_EQ(RecentLabels(m_Frame), (std::vector<wxString>{"1 b.png"}));
}

// Maps, palettes and rules each start where their kind was last taken from,
// in this run and the next.
TEST_F(SettingsTest, EachKindOfFileQuestionStartsInTheFolderLastUsedForIt)
{
    MakeFolder(File("maps"));
    MakeFolder(File("palettes"));
    WriteMap(File("maps/a.png"));
    WriteWholeFile(File("palettes/p.pal"), "Swamp\n10\n20\n30\n");
    StartFrame();
    LoadMap(File("maps/a.png"));
    wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PALETTE), ExpectFileDialog(File("palettes/p.pal")));
    // Run 0 looks at the folders within the same run, run 1 at those read back after a restart.
    for (int run = 0; run < 2; ++run)
    {
        wxString mapsStart, palettesStart;
        // Cancelled, so that looking at the start folder picks no file that could change it.
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog("", wxID_CANCEL, &mapsStart));
        // The palette was loaded, yet the question asked here is the one for saving: both share a
        // folder.
        wxTEST_DIALOG(SendMenu(m_Frame, ID_SAVE_PALETTE), ExpectFileDialog("", wxID_CANCEL, &palettesStart));
        EXPECT_EQ(mapsStart, File("maps")) << "run " << run;
        EXPECT_EQ(palettesStart, File("palettes")) << "run " << run;
        RestartFrame();
    }
}

TEST_F(SettingsTest, TheWindowsPlaceAndTheLogWindowSurviveARestart)
{
    StartFrame();
    EXPECT_FALSE(FileExists(SettingsFile())) << "nothing is written before there is something to keep";
    // Differs from the 1920 x 1080 at (0, 0) of a first start, so the match after the restart
    // can't come from the defaults.
    const wxRect placed(40, 30, 1500, 900);
    m_Frame->SetSize(placed);
    SendMenu(m_Frame, ID_SHOW_LOG);
    Pump();
    RestartFrame();
    EXPECT_EQ(m_Frame->GetRect(), placed);
    EXPECT_TRUE(m_Frame->GetLogWindow()->IsShown());
    // The way back is checked as well: a log window once kept as shown must not come back after it
    // was hidden.
    SendMenu(m_Frame, ID_HIDE_LOG);
    RestartFrame();
    EXPECT_FALSE(m_Frame->GetLogWindow()->IsShown());
}

// Each damage is reported in the log window, without a message box, and
// the start is a first run's: the window as the program places it, the log
// window hidden, no recent maps.
TEST_F(SettingsTest, ADamagedSettingsFileIsReportedAndTheDefaultsUsed)
{
    const struct
    {
        // Names the case in a failure's trace. Empty contents stand for the folder case, and
        // keptAside says whether a ".damaged" copy is expected afterwards.
        const char* what;
        std::string contents;
        bool keptAside;
    } cases[] = {
        {"a group never closed", "[Window\nw=1000\n", true},
        {"a line that is no setting", "[Window]\nw=1000\n}}}{{{\n", true},
        {"bytes that are not UTF-8", std::string("[RecentMaps]\nfile1=\xff\xfe\x80.png\n"), true},
        {"a folder in its place", "", false},
    };
    for (const auto& damage : cases)
    {
        SCOPED_TRACE(damage.what);
        // A folder for each case, so a ".damaged" file left by one can't satisfy the next. The
        // variable has to be set before StartFrame for the frame to look there.
        const TempDir config;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        const std::string file = config.Path() + "/zone-painter/settings.ini";
        MakeFolder(config.Path() + "/zone-painter");
        // The damage is followed by a readable [Window] group with another size and the log window
        // shown. If any of it were used, the checks for the defaults below would fail.
        if (damage.contents.empty())
            MakeFolder(file);
        else
            WriteWholeFile(file, damage.contents + "[Window]\nx=40\ny=30\nw=1500\nh=900\nLogShown=1\n");
        WithoutDialogs([&] { StartFrame(); });
        EXPECT_TRUE(LogText().Contains("The settings file " + file)) << LogText();
        EXPECT_EQ(m_Frame->GetRect(), wxRect(0, 0, 1920, 1080));
        EXPECT_FALSE(m_Frame->GetLogWindow()->IsShown());
        EXPECT_TRUE(RecentLabels(m_Frame).empty());
        EXPECT_EQ(FileExists(file + ".damaged"), damage.keptAside);
        // Closing after a damaged start must not raise a message box either.
        WithoutDialogs([&] {
            m_Frame->Destroy();
            m_Frame = nullptr;
            Pump();
        });
        if (damage.keptAside)
        {
            // Only the beginning is compared, because the file also got the [Window] group: for
            // the first case that is 15 characters.
            EXPECT_EQ(ReadWholeFile(file + ".damaged").substr(0, damage.contents.size()), damage.contents);
            // The next start finds settings it can read.
            StartFrame();
            EXPECT_FALSE(LogText().Contains("settings")) << LogText();
            m_Frame->Destroy();
            m_Frame = nullptr;
            Pump();
        }
        // Put back before config goes out of scope, so that the variable doesn't go on naming this
        // case's folder.
        setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
    }
}
