// PNG files named on the command line (a desktop's "Open with") open as if
// chosen in Load Existing PNG File.
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstring>

namespace
{
// A map whose pixels are not all alike, so that a wrong decode shows.
wxImage MarkedMap()
{
    wxImage map(4096, 4096, true);
    map.SetRGB(wxRect(100, 200, 30, 20), 90, 80, 70);
    map.SetRGB(4095, 4095, 1, 2, 3);
    return map;
}

// What opening a file did: the log lines it added and the message box it
// showed, if any.
struct c_OpenOutcome
{
    wxString logged;
    c_ShownMessageBox shown;
};
}

TEST_F(FrameTest, FilesNamedAtStartOpenAsLoadExistingPngFileOpensThem)
{
    ASSERT_TRUE(SaveFixturePng(MarkedMap(), File("map.png")));
    ASSERT_TRUE(SaveFixturePng(wxImage(2048, 2048, true), File("small.png")));
    WriteWholeFile(File("text.png"), "this is not a picture");
    const std::string whole = ReadWholeFile(File("map.png"));
    WriteWholeFile(File("cut.png"), whole.substr(0, whole.size() - 20));
    StartFrame();

    const struct
    {
        const char* name;
        bool opens;
    } cases[] = {{"map.png", true}, {"small.png", false}, {"text.png", false}, {"cut.png", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        const size_t mapsBefore = m_Frame->GetClientWindow()->GetChildren().size();

        c_OpenOutcome chosen;
        wxString before = LogText();
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path),
                      ExpectMessageBox(&chosen.shown).Optional());
        Pump(20);
        chosen.logged = LogText().Mid(before.length());
        ASSERT_TRUE(chosen.logged.StartsWith("Selected Biome->Load PNG File\n", &chosen.logged));

        // Named relative to the working folder, as a shell passes it.
        c_OpenOutcome named;
        before = LogText();
        wxTEST_DIALOG(m_Frame->OpenMapFiles(wxArrayString(1, wxString(c.name))),
                      ExpectMessageBox(&named.shown).Optional());
        Pump(20);
        named.logged = LogText().Mid(before.length());

        EXPECT_EQ(named.logged, chosen.logged);
        EXPECT_TRUE(named.logged.StartsWith(path + "\n")) << named.logged;
        EXPECT_EQ(named.shown.message, chosen.shown.message);
        EXPECT_EQ(named.shown.caption, chosen.shown.caption);
        EXPECT_EQ(named.shown.style, chosen.shown.style);
        EXPECT_EQ(named.shown.caption.empty(), c.opens);
        EXPECT_EQ(m_Frame->GetClientWindow()->GetChildren().size(), mapsBefore + (c.opens ? 2 : 0));
        if (c.opens)
        {
            cBiomeImageFrame* frame = m_Frame->GetActiveImageFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetTitle(), path);
            const wxImage expected = MarkedMap();
            EXPECT_EQ(memcmp(frame->GetCanvas()->GetImage().GetData(), expected.GetData(), 4096u * 4096u * 3u), 0);
        }
    }
}

// Each file is opened in turn; one that is refused does not stop the next.
// A missing file and a folder say why they cannot be opened.
TEST_F(FrameTest, EveryFileNamedAtStartIsOpenedInTurn)
{
    ASSERT_TRUE(SaveFixturePng(MarkedMap(), File("first.png")));
    ASSERT_TRUE(SaveFixturePng(wxImage(4096, 4096, true), File("second.png")));
    ASSERT_TRUE(wxMkdir(File("folder.png")));
    StartFrame();
    wxArrayString paths;
    paths.Add(File("first.png"));
    paths.Add("missing.png");
    paths.Add("folder.png");
    paths.Add("second.png");
    c_ShownMessageBox missing, folder;
    wxTEST_DIALOG(m_Frame->OpenMapFiles(paths), ExpectMessageBox(&missing), ExpectMessageBox(&folder));
    Pump(20);
    EXPECT_EQ(LogText(), "Logging Data\n" + File("first.png") + "\nX Size : 4096 \t Y Size : 4096\n" + File("missing.png")
                             + "\nError loading PNG file : " + File("missing.png") + " : No such file or directory\n"
                             + File("folder.png") + "\nError loading PNG file : " + File("folder.png")
                             + " : not a regular file\n" + File("second.png") + "\nX Size : 4096 \t Y Size : 4096\n");
    EXPECT_EQ(missing.message, "The file " + File("missing.png") + " cannot be opened:\nNo such file or directory.");
    EXPECT_EQ(folder.message, "The file " + File("folder.png") + " cannot be opened:\nnot a regular file.");
    EXPECT_EQ(folder.caption, "ERROR MESSAGE");
    EXPECT_EQ(m_Frame->GetClientWindow()->GetChildren().size(), 2u);
    ASSERT_NE(m_Frame->GetActiveImageFrame(), nullptr);
    EXPECT_EQ(m_Frame->GetActiveImageFrame()->GetTitle(), File("second.png"));
}
