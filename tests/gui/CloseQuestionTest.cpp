/*
 * Checks when closing a map or the whole editor asks about unsaved changes, and what each answer
 * leads to. Strokes drawn on the canvas make a map count as changed; ExpectCloseQuestion then
 * stands in for the user, checking the question's wording and buttons before it answers.
 * MapWindows finds the maps still open afterwards, and saved PNG files are read back to see that
 * the painting reached them.
 */
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <wx/weakref.h>

#include <cstring>
#include <filesystem>

namespace
{
// Answers "Save changes to <title>?" after checking how it asks.
class ExpectCloseQuestion : public wxExpectModalBase<wxMessageDialog, ExpectCloseQuestion>
{
public:
    ExpectCloseQuestion(const wxString& title, int answer) : m_Title(title), m_Answer(answer) {}

protected:
    // Runs in place of showing the dialog; the id returned is what the caller gets from ShowModal,
    // as if that button had been pressed.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Save changes to " + m_Title + "?");
        EXPECT_EQ(dialog->GetYesLabel(), "Save");
        EXPECT_EQ(dialog->GetNoLabel(), "Discard");
        EXPECT_EQ(dialog->GetCancelLabel(), "Cancel");
        EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
        return m_Answer;
    }

private:
    wxString m_Title;
    int m_Answer;
};

std::vector<cBiomeImageFrame*> MapWindows(cZonePainterFrame* frame)
{
    // Closed windows are deleted later, from the event loop, so events are pumped first and a map
    // already marked for deletion is left out.
    Pump(20);
    std::vector<cBiomeImageFrame*> maps;
    for (wxWindow* child : frame->GetClientWindow()->GetChildren())
        if (auto* map = dynamic_cast<cBiomeImageFrame*>(child); map != nullptr && !map->IsBeingDeleted())
            maps.push_back(map);
    return maps;
}

const Rgb kForest{0, 64, 0};
}

TEST_F(FrameTest, CloseMapAsksAboutChangesAndFollowsTheAnswer)
{
    StartFrame();
    struct c_Case
    {
        const char* name;
        int answer;
        int fileDialog;  // 0 when no file dialog is expected
        bool closes;
    };
    const c_Case cases[] = {
        {"save", wxID_YES, wxID_OK, true},
        {"save, file dialog cancelled", wxID_YES, wxID_CANCEL, false},
        {"discard", wxID_NO, 0, true},
        {"cancel", wxID_CANCEL, 0, false},
    };
    for (const c_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cBiomeImageFrame* map = NewMap(4);
        DragLeft(map->GetCanvas(), {{100, 100}, {200, 100}});
        // Each case has a file name of its own, so a file saved by an earlier case cannot satisfy
        // the exists check.
        const std::string path = File(std::string(c.name) + ".png");
        if (c.fileDialog != 0)
        {
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Close Map"), ExpectCloseQuestion("Biome Image", c.answer),
                          ExpectFileDialog(path, c.fileDialog));
        }
        else
        {
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Close Map"), ExpectCloseQuestion("Biome Image", c.answer));
        }
        const std::vector<cBiomeImageFrame*> open = MapWindows(m_Frame);
        EXPECT_EQ(open.empty(), c.closes);
        EXPECT_EQ(std::filesystem::exists(path), c.fileDialog == wxID_OK);
        if (c.fileDialog == wxID_OK)
        {
            const wxImage saved(path, wxBITMAP_TYPE_PNG);
            // The stroke runs along row 100 and the brush reaches from 8 pixels above the pointer
            // to 31 below, rows 92 to 131: row 100 is painted and row 200 still black.
            EXPECT_EQ(PixelOf(saved, 150, 100), kForest);
            EXPECT_EQ(PixelOf(saved, 150, 200), (Rgb{0, 0, 0}));
        }
        if (!c.closes)
        {
            EXPECT_EQ(map->GetTitle(), "Biome Image *");
            // Destroy asks no question, and removes the map so that the next case starts with none
            // open.
            map->Destroy();
        }
    }
}

TEST_F(FrameTest, CloseMapWithoutChangesAsksNothing)
{
    StartFrame();
    NewMap(4);
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Close Map"); });
    EXPECT_TRUE(MapWindows(m_Frame).empty());

    // Changed, then saved: nothing left to ask about.
    DragLeft(NewMap(4)->GetCanvas(), {{100, 100}});
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File("kept.png")));
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Close Map"); });
    EXPECT_TRUE(MapWindows(m_Frame).empty());
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Close Map"); });
}

TEST_F(FrameTest, ClosingTheEditorAsksForEachChangedMapAndCancelKeepsAll)
{
    StartFrame();
    cBiomeImageFrame* first = NewMap(4);
    DragLeft(first->GetCanvas(), {{100, 100}});
    NewMap(4);
    cBiomeImageFrame* third = NewMap(4);
    DragLeft(third->GetCanvas(), {{300, 300}});
    // Turns null when the frame is deleted, which m_Frame itself does not.
    wxWeakRef<wxFrame> editor(m_Frame);

    // Discarding the first and cancelling at the third keeps all three.
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Close the editor"),
                  ExpectCloseQuestion("Biome Image", wxID_NO), ExpectCloseQuestion("Biome Image", wxID_CANCEL));
    // Only two questions came for three maps: the untouched second one is passed over. No map
    // closes until the questions have been answered, so the first survives its Discard.
    EXPECT_EQ(MapWindows(m_Frame).size(), 3u);
    EXPECT_TRUE(first->IsModified());
    ASSERT_TRUE(editor);

    // The close box asks the same; saving the third lets everything close.
    const std::string path = File("third.png");
    // The earlier Discard was not kept, so the first map is asked about again.
    wxTEST_DIALOG(m_Frame->Close(false), ExpectCloseQuestion("Biome Image", wxID_NO),
                  ExpectCloseQuestion("Biome Image", wxID_YES), ExpectFileDialog(path));
    Pump(20);
    EXPECT_FALSE(editor);
    // The frame is gone, and m_Frame would otherwise point at freed memory.
    if (!editor)
        m_Frame = nullptr;
    EXPECT_EQ(PixelOf(wxImage(path, wxBITMAP_TYPE_PNG), 300, 300), kForest);
}

// The question's Save is Biome > Save: a map that has a file is written
// there without a file dialog.
TEST_F(FrameTest, TheCloseQuestionsSaveWritesAMapToItsOwnFile)
{
    const std::string path = File("own.png");
    SaveFixturePng(wxImage(4096, 4096, true), path);
    StartFrame();
    wxArrayString paths;
    paths.Add(path);
    m_Frame->OpenMapFiles(paths);
    Pump(20);
    cBiomeImageFrame* map = m_Frame->GetActiveImageFrame();
    ASSERT_NE(map, nullptr);
    DragLeft(map->GetCanvas(), {{100, 100}});
    // Copied now, because the canvas goes away with the map.
    const wxImage painted = map->GetCanvas()->GetImage().Copy();
    // The question names the map by its path. No file dialog is listed, so one that opened would
    // fail the test.
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Close Map"), ExpectCloseQuestion(path, wxID_YES));
    EXPECT_TRUE(MapWindows(m_Frame).empty());
    const wxImage saved(path, wxBITMAP_TYPE_PNG);
    EXPECT_EQ(std::memcmp(saved.GetData(), painted.GetData(), 4096 * 4096 * 3), 0);
}
