#include "GuiTestSupport.h"

#include "dialogs/SmoothBordersDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"

#include <cstdint>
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

// The four colours' counts in one number, 16 bits each: a neighbourhood of
// at most 17 x 17 pixels holds fewer than 2^16 of any.
constexpr std::uint64_t OneOf(unsigned char colour)
{
    return std::uint64_t(1) << (16 * colour);
}

int CountOf(std::uint64_t counts, int colour)
{
    return static_cast<int>((counts >> (16 * colour)) & 0xFFFF);
}

// Each pixel's counts of the colours of its row within the radius.
void CountAcross(const unsigned char* row, int side, int radius, std::uint64_t* counts)
{
    std::uint64_t window = 0;
    for (int u = 0; u < std::min(radius, side); ++u)
        window += OneOf(row[u]);
    for (int x = 0; x < side; ++x)
    {
        if (x + radius < side)
            window += OneOf(row[x + radius]);
        if (x - radius - 1 >= 0)
            window -= OneOf(row[x - radius - 1]);
        counts[x] = window;
    }
}

// One pass of the mode filter written plainly: every neighbourhood's colours
// counted, across its rows and then down, on a copy of the pass before
// (counting pixel by pixel took seconds); black changes only when asked.
void PlainSmoothingPass(std::vector<unsigned char>& now, int side, int radius, bool smoothUnpainted)
{
    const std::vector<unsigned char> before = now;
    const auto row = [&](int y) { return before.data() + std::size_t(y) * side; };
    std::vector<std::uint64_t> window(std::size_t(side), 0);
    std::vector<std::uint64_t> counts(static_cast<std::size_t>(side));
    const auto addRow = [&](int y, bool add) {
        CountAcross(row(y), side, radius, counts.data());
        for (int x = 0; x < side; ++x)
            window[x] = add ? window[x] + counts[x] : window[x] - counts[x];
    };
    for (int v = 0; v < std::min(radius, side); ++v)
        addRow(v, true);
    for (int y = 0; y < side; ++y)
    {
        if (y + radius < side)
            addRow(y + radius, true);
        if (y - radius - 1 >= 0)
            addRow(y - radius - 1, false);
        const int height = std::min(y + radius, side - 1) - std::max(y - radius, 0) + 1;
        for (int x = 0; x < side; ++x)
        {
            const int size = (std::min(x + radius, side - 1) - std::max(x - radius, 0) + 1) * height;
            const std::size_t at = std::size_t(y) * side + x;
            for (int c = 0; c < 4; ++c)
                if (2 * CountOf(window[x], c) > size && (before[at] != 0 || smoothUnpainted))
                    now[at] = static_cast<unsigned char>(c);
        }
    }
}

wxImage PlainSmoothing(const wxImage& map, int radius, int passes, bool smoothUnpainted)
{
    const int side = map.GetWidth();
    std::vector<unsigned char> now(std::size_t(side) * side);
    const unsigned char* pixel = map.GetData();
    for (std::size_t i = 0; i < now.size(); ++i, pixel += 3)
        for (unsigned char c = 0; c < 4; ++c)
            if (Rgb{pixel[0], pixel[1], pixel[2]} == kSmoothMapColours[c])
                now[i] = c;
    for (int pass = 0; pass < passes; ++pass)
        PlainSmoothingPass(now, side, radius, smoothUnpainted);
    wxImage smoothed(side, side, false);
    unsigned char* out = smoothed.GetData();
    for (const unsigned char c : now)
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
