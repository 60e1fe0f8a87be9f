#include "GuiTestSupport.h"

#include "dialogs/SmoothBordersDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstring>
#include <random>

namespace
{
constexpr int kSmoothMapSide = 4096;
const Rgb kSmoothMapColours[] = {{0, 0, 0}, {0, 64, 0}, {255, 228, 119}, {255, 255, 255}};

// Cells of 64 pixels in the four colours (black among them), 3 % of
// the pixels specks of any of them: borders everywhere, up to the map's
// edges.
wxImage SmoothMapFixture()
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> colour(0, 3);
    std::vector<int> cells(64 * 64);
    for (int& cell : cells)
        cell = colour(random);
    std::bernoulli_distribution speck(0.03);
    wxImage map(kSmoothMapSide, kSmoothMapSide, false);
    unsigned char* pixel = map.GetData();
    for (int y = 0; y < kSmoothMapSide; ++y)
        for (int x = 0; x < kSmoothMapSide; ++x, pixel += 3)
        {
            const Rgb& rgb = kSmoothMapColours[speck(random) ? colour(random) : cells[(y / 64) * 64 + x / 64]];
            pixel[0] = rgb.r, pixel[1] = rgb.g, pixel[2] = rgb.b;
        }
    return map;
}

// The mode filter written plainly: every neighbourhood counted pixel by
// pixel on a copy of the pass before; black changes only when asked.
wxImage PlainSmoothing(const wxImage& map, int radius, int passes, bool smoothUnpainted)
{
    const int side = map.GetWidth();
    std::vector<int> now(std::size_t(side) * side);
    const unsigned char* pixel = map.GetData();
    for (std::size_t i = 0; i < now.size(); ++i, pixel += 3)
        for (int c = 0; c < 4; ++c)
            if (Rgb{pixel[0], pixel[1], pixel[2]} == kSmoothMapColours[c])
                now[i] = c;
    for (int pass = 0; pass < passes; ++pass)
    {
        const std::vector<int> before = now;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                int counts[4] = {0, 0, 0, 0};
                int size = 0;
                for (int v = std::max(y - radius, 0); v <= std::min(y + radius, side - 1); ++v)
                    for (int u = std::max(x - radius, 0); u <= std::min(x + radius, side - 1); ++u, ++size)
                        ++counts[before[std::size_t(v) * side + u]];
                const int own = before[std::size_t(y) * side + x];
                for (int c = 0; c < 4; ++c)
                    if (2 * counts[c] > size && (own != 0 || smoothUnpainted))
                        now[std::size_t(y) * side + x] = c;
            }
    }
    wxImage smoothed(side, side, false);
    unsigned char* out = smoothed.GetData();
    for (const int c : now)
    {
        *out++ = kSmoothMapColours[c].r;
        *out++ = kSmoothMapColours[c].g;
        *out++ = kSmoothMapColours[c].b;
    }
    return smoothed;
}

bool SameSmoothPixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize()
        && std::memcmp(a.GetData(), b.GetData(), std::size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
}
}

// Keeps what the dialog showed, sets its controls as the user would and
// closes it with the button.
template <>
class wxExpectModal<c_SmoothBordersDialog>
    : public wxExpectModalBase<c_SmoothBordersDialog, wxExpectModal<c_SmoothBordersDialog>>
{
public:
    wxExpectModal(const c_SmoothingOptions& answer, int button, c_SmoothingOptions* shown)
        : m_Answer(answer), m_Button(button), m_Shown(shown)
    {
    }

protected:
    int OnInvoked(c_SmoothBordersDialog* dialog) const override
    {
        *m_Shown = dialog->GetOptions();
        EXPECT_EQ(dialog->GetTitle(), "Smooth Borders");
        EXPECT_EQ(dialog->GetRadiusControl()->GetMin(), 1);
        EXPECT_EQ(dialog->GetRadiusControl()->GetMax(), 8);
        EXPECT_EQ(dialog->GetPassesControl()->GetMin(), 1);
        EXPECT_EQ(dialog->GetPassesControl()->GetMax(), 10);
        EXPECT_EQ(dialog->GetUnpaintedControl()->GetLabel(), "Smooth Unpainted too");
        dialog->GetRadiusControl()->SetValue(m_Answer.radius);
        dialog->GetPassesControl()->SetValue(m_Answer.passes);
        dialog->GetUnpaintedControl()->SetValue(m_Answer.smoothUnpainted);
        return m_Button;
    }

private:
    c_SmoothingOptions m_Answer;
    int m_Button;
    c_SmoothingOptions* m_Shown;
};

// The user's way through: the menu item, the dialog answered, the map saved
// through Save PNG File and every saved pixel checked against the plain
// filter; one undo takes it all back; the dialog offers the last choice
// again, and Cancel changes nothing.
TEST_F(FrameTest, SmoothBordersGivesThePlainModeFilterAsOneStep)
{
    StartFrame();
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "Tools", "Smooth Borders..."));
    const wxImage original = SmoothMapFixture();
    const std::string mapPath = File("map.png");
    ASSERT_TRUE(SaveFixturePng(original, mapPath));
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Load Existing PNG File"), ExpectFileDialog(mapPath));
    Pump(20);
    ASSERT_NE(m_Frame->GetActiveImageFrame(), nullptr);
    c_Canvas* canvas = m_Frame->GetActiveImageFrame()->GetCanvas();
    EXPECT_TRUE(IsMenuEnabled(m_Frame, "Tools", "Smooth Borders..."));

    const c_SmoothingOptions asked{2, 2, true};
    c_SmoothingOptions shown;
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Tools", "Smooth Borders..."),
                  wxExpectModal<c_SmoothBordersDialog>(asked, wxID_OK, &shown));
    EXPECT_EQ(shown.radius, 2);
    EXPECT_EQ(shown.passes, 1);
    EXPECT_FALSE(shown.smoothUnpainted);
    const wxString smoothLine = LogText().BeforeLast('\n').AfterLast('\n');
    const std::string savedPath = File("smoothed.png");
    wxTEST_DIALOG(ChooseMenu(m_Frame, "Biome", "Save PNG File"), ExpectFileDialog(savedPath));
    FinishSaves(m_Frame);
    const wxImage saved(savedPath, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    const wxImage expected = PlainSmoothing(original, asked.radius, asked.passes, asked.smoothUnpainted);
    EXPECT_TRUE(SameSmoothPixels(saved, expected));
    std::uint64_t changed = 0;
    for (std::size_t i = 0; i < std::size_t(kSmoothMapSide) * kSmoothMapSide * 3; i += 3)
        changed += std::memcmp(original.GetData() + i, expected.GetData() + i, 3) != 0 ? 1 : 0;
    EXPECT_GT(changed, 100000u);
    EXPECT_EQ(smoothLine, "Smooth Borders : radius 2, 2 passes, " + std::to_string(changed) + " pixels changed");

    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_TRUE(SameSmoothPixels(canvas->GetImage(), original));
    EXPECT_FALSE(canvas->GetDocument().CanUndo());

    wxTEST_DIALOG(ChooseMenu(m_Frame, "Tools", "Smooth Borders..."),
                  wxExpectModal<c_SmoothBordersDialog>(c_SmoothingOptions{5, 3, false}, wxID_CANCEL, &shown));
    EXPECT_EQ(shown.radius, asked.radius);
    EXPECT_EQ(shown.passes, asked.passes);
    EXPECT_TRUE(shown.smoothUnpainted);
    EXPECT_TRUE(SameSmoothPixels(canvas->GetImage(), original));
    EXPECT_FALSE(canvas->GetDocument().CanUndo());
}
