#include "GuiTestSupport.h"
#include "RealInput.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "png/PngCodec.h"

#include <wx/weakref.h>

#include <cstring>
#include <filesystem>

// Saves run beside the painting: the window comes back at once, and the
// file gets the map as it was at the command.
namespace
{
// Large enough that its save is still running when the next command comes,
// even after a stroke has been drawn and shown (8K: a second); a command
// that comes at once finds the save of the smallest map still running (a
// tenth of a second and more).
constexpr int kSavedMapUnits = 8;
constexpr int kSmallestMapUnits = 4;

bool SameSavedPixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

bool FileHoldsPixels(const std::string& path, const wxImage& map)
{
    wxImage saved;
    std::string error;
    return DecodePng(path, saved, error) && SameSavedPixels(saved, map);
}

bool IsSaving(cBiomeImageFrame* map)
{
    const c_MapSave* save = map->GetCanvas()->GetDocument().RunningSave();
    return save != nullptr && !save->HasEnded();
}

std::vector<std::string> SaveLeftovers(const std::string& dir)
{
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".zp-save", 0) == 0)
            left.push_back(entry.path().string());
    return left;
}

// Answers "Save changes to <title>?" with Discard.
class ExpectDiscard : public wxExpectModalBase<wxMessageDialog, ExpectDiscard>
{
public:
    explicit ExpectDiscard(const wxString& title) : m_Title(title) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Save changes to " + m_Title + "?");
        return wxID_NO;
    }

private:
    wxString m_Title;
};
}

TEST_F(FrameTest, AStrokeMadeDuringASaveIsNotInTheFileAndKeepsTheMapModified)
{
    StartFrame();
    cBiomeImageFrame* map = NewMap(kSavedMapUnits);
    c_Canvas* canvas = map->GetCanvas();
    DragLeft(canvas, {{100, 100}, {400, 100}});
    const wxImage atCommand = canvas->GetImage().Copy();
    const std::string path = File("saved.png");
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(path));
    DragLeft(canvas, {{300, 50}, {300, 600}});
    ASSERT_TRUE(IsSaving(map)) << "the stroke came after the save had ended";
    EXPECT_TRUE(map->GetSavingText().StartsWith("Saving : ")) << map->GetSavingText();
    EXPECT_EQ(map->GetTitle(), "Biome Image *");

    EXPECT_TRUE(WaitUntil([&] { return map->GetCanvas()->GetDocument().RunningSave() == nullptr; }))
        << "the save is finished without anyone waiting for it";
    wxImage saved;
    std::string error;
    ASSERT_TRUE(DecodePng(path, saved, error)) << error;
    EXPECT_TRUE(SameSavedPixels(saved, atCommand));
    EXPECT_FALSE(SameSavedPixels(saved, canvas->GetImage()));
    EXPECT_EQ(map->GetTitle(), path + " *");
    EXPECT_EQ(map->GetSavingText(), "");
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(map->GetTitle(), path) << "undone back to what the file holds";
}

TEST_F(FrameTest, AFailedBackgroundSaveIsReportedAndKeepsTheMark)
{
    StartFrame();
    cBiomeImageFrame* map = NewMap(4);
    DragLeft(map->GetCanvas(), {{100, 100}});
    // A folder in the way makes the final rename fail once the whole PNG
    // has been written.
    const std::string path = File("taken.png");
    ASSERT_TRUE(wxMkdir(path));
    WriteWholeFile(path + "/keep.txt", "mine");
    const std::size_t logged = LogText().length();
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(path));
    c_ShownMessageBox shown;
    wxTEST_DIALOG(WaitUntil([&] { return LogText().Mid(logged).Contains("Error saving"); }),
                  ExpectMessageBox(&shown));
    ExpectErrorBoxOfLoggedLine(shown, LogText(), "Error saving PNG file : " + path + " : ");
    EXPECT_EQ(map->GetTitle(), "Biome Image *");
    EXPECT_TRUE(map->IsModified());
    EXPECT_EQ(map->GetSavingText(), "");
    EXPECT_EQ(ReadWholeFile(path + "/keep.txt"), "mine");
    EXPECT_TRUE(SaveLeftovers(Dir()).empty());
}

// Closing waits for the map's save, then goes on as it would have: a map
// changed during the save is asked about; the file is whole either way.
TEST_F(FrameTest, ClosingDuringASaveWaitsForTheWholeFile)
{
    StartFrame();
    const struct
    {
        const char* name;
        bool closesEditor;
        bool strokeDuring;
    } cases[] = {
        {"Close Map", false, false},
        {"Close Map, a stroke during the save", false, true},
        {"Close the editor", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cBiomeImageFrame* map = nullptr;
        wxImage atCommand;
        std::string path;
        // A 4K save lasts a fraction of a second: on a busy machine it may
        // end before the close, and is then tried again on a new map.
        for (int attempt = 0; attempt < 5 && (map == nullptr || !IsSaving(map)); ++attempt)
        {
            if (map != nullptr)
                WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Close Map"); });
            map = NewMap(c.strokeDuring ? kSavedMapUnits : kSmallestMapUnits);
            DragLeft(map->GetCanvas(), {{100, 100}});
            atCommand = map->GetCanvas()->GetImage().Copy();
            path = File(std::string(c.name) + std::to_string(attempt) + ".png");
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(path));
            if (c.strokeDuring)
                break;
        }
        if (c.strokeDuring)
            DragLeft(map->GetCanvas(), {{500, 100}});
        ASSERT_TRUE(IsSaving(map));
        wxWeakRef<wxWindow> window(map);
        wxWeakRef<wxWindow> editor(m_Frame);
        const auto close = [&] {
            if (c.closesEditor)
                m_Frame->Close(false);
            else
                ChooseMenu(m_Frame, "Biome", "Close Map");
        };
        if (c.strokeDuring)
        {
            wxTEST_DIALOG(close(), ExpectDiscard(path));
        }
        else
        {
            WithoutDialogs(close);
        }
        Pump(20);
        EXPECT_FALSE(window) << "the map closed";
        EXPECT_TRUE(FileHoldsPixels(path, atCommand));
        EXPECT_TRUE(SaveLeftovers(Dir()).empty());
        if (c.closesEditor)
        {
            EXPECT_FALSE(editor);
            if (!editor)
                m_Frame = nullptr;
        }
    }
}
