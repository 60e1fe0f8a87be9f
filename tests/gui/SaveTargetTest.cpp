#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstring>

namespace
{
const Rgb kSavedForest{0, 64, 0};

// Answers the question whether to replace an existing file and keeps what
// it asked.
class ExpectReplaceQuestion : public wxExpectModalBase<wxMessageDialog, ExpectReplaceQuestion>
{
public:
    ExpectReplaceQuestion(int answer, wxString* asked) : m_Answer(answer), m_Asked(asked) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_Asked = dialog->GetMessage() + " [" + dialog->GetYesLabel() + "/" + dialog->GetNoLabel() + "]";
        return m_Answer;
    }

private:
    int m_Answer;
    wxString* m_Asked;
};

// The built-in brush stamped at a point of the view, in the paint colour
// (Forest at start).
void PaintAt(cBiomeImageFrame* map, int x, int y)
{
    DragLeft(map->GetCanvas(), {{x, y}});
}

// Where a file's name is what is tested, decoding all of it would only
// cost time.
bool IsPngOfTheMapsSize(const std::string& path, cBiomeImageFrame* map)
{
    return IsPngOfSize(path, map->GetCanvas()->GetImage().GetSize());
}

bool HoldsTheMap(const std::string& path, cBiomeImageFrame* map)
{
    const wxImage saved(path, wxBITMAP_TYPE_PNG);
    const wxImage& image = map->GetCanvas()->GetImage();
    return saved.IsOk() && saved.GetSize() == image.GetSize()
        && std::memcmp(saved.GetData(), image.GetData(), std::size_t(image.GetWidth()) * image.GetHeight() * 3) == 0;
}
}

// The title names the file Save writes to from the first successful save
// on, with " *" while there are changes; a failed save leaves it.
TEST_F(FrameTest, AfterASaveTheTitleIsThePathSavedTo)
{
    SaveFixturePng(wxImage(4096, 4096, true), File("opened.png"));
    StartFrame();
    cBiomeImageFrame* map = NewMap(4);
    PaintAt(map, 100, 100);
    EXPECT_EQ(map->GetTitle(), "Biome Image *");
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save"), ExpectFileDialog(File("first.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(map->GetTitle(), File("first.png"));
    const std::string firstFile = ReadWholeFile(File("first.png"));
    PaintAt(map, 200, 100);
    EXPECT_EQ(map->GetTitle(), File("first.png") + " *");

    // A folder in the way makes the save fail.
    ASSERT_TRUE(wxMkdir(File("taken.png")));
    c_ShownMessageBox failure;
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File("taken.png")));
    wxTEST_DIALOG(FinishSaves(m_Frame), ExpectMessageBox(&failure));
    EXPECT_TRUE(failure.message.StartsWith("Error saving PNG file : " + File("taken.png"))) << failure.message;
    EXPECT_EQ(map->GetTitle(), File("first.png") + " *");

    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File("second.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(map->GetTitle(), File("second.png"));
    PaintAt(map, 300, 100);
    WithoutDialogs([&] { ChooseMenu(m_Frame, "Biome", "Save"); });
    FinishSaves(m_Frame);
    EXPECT_EQ(map->GetTitle(), File("second.png"));
    EXPECT_TRUE(HoldsTheMap(File("second.png"), map));
    EXPECT_TRUE(ReadWholeFile(File("first.png")) == firstFile) << "Save wrote the file saved to before";

    wxArrayString paths;
    paths.Add(File("opened.png"));
    m_Frame->OpenMapFiles(paths);
    Pump(20);
    cBiomeImageFrame* opened = m_Frame->GetActiveImageFrame();
    ASSERT_NE(opened, map);
    EXPECT_EQ(opened->GetTitle(), File("opened.png"));
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File("copy.png")));
    FinishSaves(m_Frame);
    EXPECT_EQ(opened->GetTitle(), File("copy.png"));
}

// A name typed without an extension gets ".png"; the question before
// replacing a file is about the file that would be written.
TEST_F(FrameTest, SavePngFileAddsPngToANameWithoutExtensionAndAsksAboutThatFile)
{
    const struct
    {
        const char* typed;
        const char* existing; // a file there before, or null
        int answer;           // to the question, or 0 for none asked
        const char* written;  // the file that holds the map after, or null
        bool wholeMap;        // every pixel of it checked, else its size
    } cases[] = {
        {"continent", nullptr, 0, "continent.png", false},
        {"continent", "continent", 0, "continent.png", false},
        {"continent", "continent.png", wxID_YES, "continent.png", true},
        {"continent", "continent.png", wxID_NO, nullptr, false},
        {"continent.png", "continent.png", wxID_NO, nullptr, false},
        {"continent.png", "continent.png", wxID_YES, "continent.png", false},
        {"Continent.PNG", nullptr, 0, "Continent.PNG", false},
        {"continent.v2", nullptr, 0, "continent.v2", false},
    };
    StartFrame();
    // A map that was not saved is used again: it is as new to the next case.
    cBiomeImageFrame* map = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " over " + (c.existing ? c.existing : "nothing"));
        const std::string kept = "a file of the user's own";
        if (c.existing != nullptr)
            WriteWholeFile(File(c.existing), kept);
        if (map == nullptr)
            map = NewMap(4);
        PaintAt(map, 100, 100);
        const std::size_t logged = LogText().length();
        wxString asked;
        if (c.answer != 0)
        {
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File(c.typed)),
                          ExpectReplaceQuestion(c.answer, &asked));
        }
        else
        {
            wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(File(c.typed)));
        }
        FinishSaves(m_Frame);

        const std::string target = File(c.written != nullptr ? c.written : c.existing);
        if (c.answer != 0)
        {
            EXPECT_EQ(asked, "The file " + target + " already exists.\nReplace it? [Replace/Cancel]");
        }
        if (c.existing != nullptr && (c.written == nullptr || File(c.existing) != target))
        {
            EXPECT_TRUE(ReadWholeFile(File(c.existing)) == kept) << "the file that was there is kept";
        }
        if (c.written != nullptr)
        {
            EXPECT_TRUE(c.wholeMap ? HoldsTheMap(target, map) : IsPngOfTheMapsSize(target, map));
            EXPECT_EQ(LogText().Mid(logged), "Selected Biome->Save PNG File\n" + target + "\n");
            EXPECT_EQ(map->GetTitle(), target);
            if (File(c.typed) != target && (c.existing == nullptr || std::strcmp(c.existing, c.typed) != 0))
            {
                EXPECT_FALSE(FileExists(File(c.typed))) << "no file under the typed name";
            }
        }
        else
        {
            EXPECT_TRUE(map->IsModified());
            EXPECT_EQ(map->GetTitle(), "Biome Image *");
        }
        if (c.written != nullptr)
        {
            map->Close(true);
            Pump(20);
            map = nullptr;
        }
        for (const char* name : {c.typed, c.existing, c.written})
            if (name != nullptr)
                wxRemoveFile(File(name));
    }
}
