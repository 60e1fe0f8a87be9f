#include "GuiTestSupport.h"

#include "image/BiomeCoverageDialog.h"
#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/OverviewWindow.h"

#include <wx/clipbrd.h>
#include <wx/modalhook.h>

#include <cstring>
#include <fstream>

namespace
{
constexpr int kSide = 4096;
// 4096 map pixels a side make blocks of 16 in a 256 x 256 overview.
constexpr int kBlock = 16;

c_OverviewWindow* OverviewOf(cBiomeImageFrame* frame)
{
    return dynamic_cast<c_OverviewWindow*>(wxWindow::FindWindowByName("overview", frame));
}

wxPoint MiddleOf(const c_PixelRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

struct c_OffPalettePixel
{
    int x;
    int y;
    Rgb colour;
    // What Snap Off-Palette Pixels gives it: a colour within 8 of one
    // entry's, else the nearest colour among its settled neighbours.
    Rgb snapped;
};

// Off-palette pixels of the known map; the first in row order is the first.
const c_OffPalettePixel kOffPalette[] = {
    {4000, 50, {255, 170, 2}, {255, 168, 0}},     // Wasteland
    {3000, 2500, {1, 64, 0}, {0, 64, 0}},         // Forest
    {3001, 2500, {250, 230, 120}, {255, 228, 119}}, // Desert
    {3002, 2500, {128, 128, 128}, {255, 228, 119}}, // Desert, its neighbour's, nearer than black
    {10, 3999, {200, 10, 250}, {255, 255, 255}},  // Snow, of the row below, nearer than black
};

// A 4096 map of known counts in the built-in colours: Forest 1600 pixels,
// Desert 4096, Snow 4096, the five off-palette pixels, the rest black; with
// alpha 77 everywhere when asked, so that a change of alpha shows.
wxImage KnownMap(bool withAlpha)
{
    wxImage map(kSide, kSide, true);
    map.SetRGB(wxRect(100, 100, 40, 40), 0, 64, 0);
    map.SetRGB(wxRect(1024, 2048, 64, 64), 255, 228, 119);
    map.SetRGB(wxRect(0, 4000, kSide, 1), 255, 255, 255);
    for (const auto& pixel : kOffPalette)
        map.SetRGB(pixel.x, pixel.y, pixel.colour.r, pixel.colour.g, pixel.colour.b);
    if (withAlpha)
    {
        map.SetAlpha();
        std::memset(map.GetAlpha(), 77, std::size_t(kSide) * kSide);
    }
    return map;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    const std::size_t pixels = std::size_t(a.GetWidth()) * a.GetHeight();
    return a.GetSize() == b.GetSize() && a.HasAlpha() == b.HasAlpha()
        && std::memcmp(a.GetData(), b.GetData(), pixels * 3) == 0
        && (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0);
}

// Fails the test at any modal dialog instead of waiting for an answer.
class c_NoModalDialog : public wxModalDialogHook
{
public:
    c_NoModalDialog() { Register(); }
    ~c_NoModalDialog() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "a modal dialog was shown: " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// What the coverage dialog showed: its title, its table's cells row by
// row, and what its Copy button put on the clipboard.
struct c_ShownCoverage
{
    wxString title;
    std::vector<std::vector<wxString>> rows;
    bool hasSwatch[8] = {};
    wxString copied;
};

std::vector<wxString> RowOf(wxListCtrl* table, long item)
{
    std::vector<wxString> cells;
    for (int column = 0; column < table->GetColumnCount(); ++column)
        cells.push_back(table->GetItemText(item, column));
    return cells;
}

wxString ClipboardText()
{
    wxTextDataObject text;
    wxClipboardLocker locker;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return "(nothing)";
    return text.GetText();
}
}

// Reads the table, clicks Copy and closes the dialog with Close.
template <>
class wxExpectModal<c_BiomeCoverageDialog>
    : public wxExpectModalBase<c_BiomeCoverageDialog, wxExpectModal<c_BiomeCoverageDialog>>
{
public:
    explicit wxExpectModal(c_ShownCoverage* shown) : m_Shown(shown) {}

protected:
    int OnInvoked(c_BiomeCoverageDialog* dialog) const override
    {
        m_Shown->title = dialog->GetTitle();
        wxListCtrl* table = dialog->GetTable();
        for (long item = 0; item < table->GetItemCount(); ++item)
        {
            m_Shown->rows.push_back(RowOf(table, item));
            wxListItem swatch;
            swatch.SetId(item);
            swatch.SetMask(wxLIST_MASK_IMAGE);
            if (item < 8 && table->GetItem(swatch))
                m_Shown->hasSwatch[item] = swatch.GetImage() >= 0;
        }
        ClickButton(dialog->FindWindow(wxID_COPY));
        m_Shown->copied = ClipboardText();
        return wxID_CLOSE;
    }

private:
    c_ShownCoverage* m_Shown;
};

namespace
{
class MapChecksTest : public FrameTest
{
protected:
    cBiomeImageFrame* OpenKnownMap(bool withAlpha)
    {
        const std::string path = File("known.png");
        EXPECT_TRUE(SaveFixturePng(KnownMap(withAlpha), path));
        wxTEST_DIALOG(SendMenu(m_Frame, ID_LOAD_PNG), ExpectFileDialog(path));
        Pump(20);
        return m_Frame->GetActiveImageFrame();
    }
};
}

TEST_F(MapChecksTest, MapCommandsAreGreyedAndDoNothingWithoutAMap)
{
    StartFrame();
    wxMenuBar* menus = m_Frame->GetMenuBar();
    m_Frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const int id : {12100, 12101, 12102})
        EXPECT_FALSE(menus->IsEnabled(id)) << id;
    {
        c_NoModalDialog noDialog;
        for (const int id : {12100, 12101, 12102})
            SendMenu(m_Frame, id);
    }
    EXPECT_EQ(LogText(), "Logging Data\n");
    NewMap(4);
    m_Frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const int id : {12100, 12101, 12102})
        EXPECT_TRUE(menus->IsEnabled(id)) << id;
}

TEST_F(MapChecksTest, OverviewCentresTheViewWhereClickedOrDraggedAndOutlinesIt)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_OverviewWindow* overview = OverviewOf(frame);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->GetSize(), wxSize(256, 256));
    c_Canvas* canvas = frame->GetCanvas();
    const c_PixelRect start = canvas->VisibleImageRect();
    ASSERT_GT(start.width, 200);
    ASSERT_LT(start.width, kSide / 2);

    SendMouse(overview, wxEVT_LEFT_DOWN, 128, 64, true);
    const c_PixelRect clicked = canvas->VisibleImageRect();
    const wxPoint middle = MiddleOf(clicked);
    EXPECT_NEAR(middle.x, 128 * kBlock + kBlock / 2, 1);
    EXPECT_NEAR(middle.y, 64 * kBlock + kBlock / 2, 1);

    // A drag past the corners stops where scrolling does.
    SendMouse(overview, wxEVT_MOTION, -40, -40, true);
    EXPECT_EQ(canvas->GetVisibleBegin(), wxPosition(0, 0));
    SendMouse(overview, wxEVT_MOTION, 300, 255, true);
    const c_PixelRect corner = canvas->VisibleImageRect();
    EXPECT_EQ(corner.x + corner.width, kSide);
    EXPECT_EQ(corner.y + corner.height, kSide);
    SendMouse(overview, wxEVT_LEFT_UP, 300, 255, false);
    // Moving without the button does not move the view.
    SendMouse(overview, wxEVT_MOTION, 10, 10, false);
    EXPECT_EQ(canvas->VisibleImageRect(), corner);

    // The outline is the view's blocks, drawn dark outside and light inside.
    const wxRect outline = overview->GetOutline();
    EXPECT_EQ(outline.GetRight(), 255);
    EXPECT_EQ(outline.GetBottom(), 255);
    EXPECT_EQ(outline.x, corner.x / kBlock);
    EXPECT_EQ(outline.y, corner.y / kBlock);
    const wxImage shown = ShownPixels(overview, overview->GetSize());
    EXPECT_EQ(PixelOf(shown, outline.x, outline.y + 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelOf(shown, outline.x + 1, outline.y + 5), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelOf(shown, outline.x + 2, outline.y + 5), (Rgb{0, 0, 0}));

    // Scrolling the canvas another way moves the outline too.
    canvas->ScrollToRowColumn(0, 0);
    ShownPixels(canvas, wxSize(1, 1));
    EXPECT_EQ(overview->GetOutline().GetPosition(), wxPoint(0, 0));
}

// Closing a map while its overview holds the mouse must leave no window
// holding it: the next modal dialog would grab through the freed window.
TEST_F(MapChecksTest, ClosingAMapWhileItsOverviewHoldsTheMouseLeavesDialogsWorking)
{
    StartFrame();
    c_OverviewWindow* overview = OverviewOf(NewMap(4));
    ASSERT_NE(overview, nullptr);
    SendMouse(overview, wxEVT_LEFT_DOWN, 100, 100, true);
    ASSERT_EQ(wxWindow::GetCapture(), overview);

    ChooseMenu(m_Frame, "Biome", "Close Map");
    Pump();
    EXPECT_EQ(m_Frame->GetActiveImageFrame(), nullptr);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    cBiomeImageFrame* next = NewMap(4);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetCanvas()->GetImage().GetWidth(), kSide);
}

// Each overview pixel shows the most common colour of a 16 x 16 block; the
// stroke's 40 x 40 squares cover whole blocks.
TEST_F(MapChecksTest, OverviewFollowsAStrokeAFillAndTheirUndoAtOnce)
{
    StartFrame();
    cBiomeImageFrame* frame = NewMap(4);
    c_OverviewWindow* overview = OverviewOf(frame);
    c_Canvas* canvas = frame->GetCanvas();
    ShownPixels(overview, overview->GetSize());
    const wxImage& picture = overview->GetOverview().Picture();
    const wxPoint strokeStart(110 / kBlock, 110 / kBlock);
    const wxPoint strokeEnd(410 / kBlock, 110 / kBlock);
    const wxPoint elsewhere(200, 200);
    const Rgb black{0, 0, 0};
    const Rgb forest{0, 64, 0};
    const Rgb burnt{186, 0, 255};

    // The picture changes within the events themselves, before any repaint.
    SendMouse(canvas, wxEVT_LEFT_DOWN, 100, 100, true);
    EXPECT_EQ(PixelOf(picture, strokeStart.x, strokeStart.y), forest);
    EXPECT_EQ(PixelOf(picture, strokeEnd.x, strokeEnd.y), black);
    SendMouse(canvas, wxEVT_MOTION, 400, 100, true);
    EXPECT_EQ(PixelOf(picture, strokeEnd.x, strokeEnd.y), forest);
    // On screen, a stroke paused with the button held shows within 100 ms.
    wxMilliSleep(150);
    wxImage shown = ShownPixels(overview, overview->GetSize());
    EXPECT_EQ(PixelOf(shown, strokeEnd.x, strokeEnd.y), forest);
    SendMouse(canvas, wxEVT_MOTION, 400, 300, true);
    SendMouse(canvas, wxEVT_LEFT_UP, 400, 300, false);
    // Its end shows at once, without anything else asking.
    shown = ShownPixels(overview, overview->GetSize());
    EXPECT_EQ(PixelOf(shown, strokeEnd.x, 310 / kBlock), forest);
    EXPECT_EQ(PixelOf(shown, strokeStart.x, strokeStart.y), forest);
    EXPECT_EQ(PixelOf(shown, strokeEnd.x, strokeEnd.y), forest);
    EXPECT_EQ(PixelOf(shown, elsewhere.x, elsewhere.y), black);

    ClickButton(m_Frame->GetPaintToolBar()->FindWindow(10304));
    SendMenu(m_Frame, ID_FLOOD_FILL);
    EXPECT_EQ(PixelOf(picture, elsewhere.x, elsewhere.y), burnt);
    EXPECT_EQ(PixelOf(picture, strokeStart.x, strokeStart.y), forest);
    shown = ShownPixels(overview, overview->GetSize());
    EXPECT_EQ(PixelOf(shown, elsewhere.x, elsewhere.y), burnt);

    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(PixelOf(picture, elsewhere.x, elsewhere.y), black);
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_EQ(PixelOf(picture, strokeEnd.x, strokeEnd.y), black);
    shown = ShownPixels(overview, overview->GetSize());
    EXPECT_EQ(PixelOf(shown, strokeEnd.x, strokeEnd.y), black);
    ChooseMenu(m_Frame, "Edit", "Redo");
    EXPECT_EQ(PixelOf(picture, strokeEnd.x, strokeEnd.y), forest);
}

TEST_F(MapChecksTest, CoverageTableCopyAndLogHoldTheKnownCounts)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenKnownMap(false);
    ASSERT_NE(frame, nullptr);
    const wxString title = frame->GetTitle();
    const wxString logBefore = LogText();
    c_ShownCoverage shown;
    wxTEST_DIALOG(SendMenu(m_Frame, ID_BIOME_COVERAGE), wxExpectModal<c_BiomeCoverageDialog>(&shown));

    const std::vector<std::vector<wxString>> expected = {
        {"Forest", "0", "64", "0", "1600", "0.01"},
        {"Desert", "255", "228", "119", "4096", "0.02"},
        {"Wasteland", "255", "168", "0", "0", "0.00"},
        {"Snow", "255", "255", "255", "4096", "0.02"},
        {"Burnt", "186", "0", "255", "0", "0.00"},
        {"Unpainted", "0", "0", "0", "16767419", "99.94"},
        {"Off palette", "", "", "", "5", "0.00"},
    };
    EXPECT_EQ(shown.title, "Biome Coverage of " + title);
    EXPECT_EQ(shown.rows, expected);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(shown.hasSwatch[row], row != 6) << "row " << row;

    wxString copied = "Biome\tRed\tGreen\tBlue\tPixels\tShare (%)\n";
    wxString logged = "Biome coverage of " + title + "\n";
    for (const auto& row : expected)
    {
        copied += wxJoin(wxArrayString(row.size(), row.data()), '\t', '\0') + "\n";
        logged += row[0] + " : " + row[4] + " pixels (" + row[5] + " %)\n";
    }
    EXPECT_EQ(shown.copied, copied);
    EXPECT_EQ(LogText(), logBefore + logged);
}

// The close box and the Close button both end the dialog.
TEST_F(MapChecksTest, CoverageDialogClosesByItsButtonAndByItsCloseBox)
{
    StartFrame();
    c_BiomeCoverage coverage;
    coverage.rows.push_back({"Forest", true, 0, 64, 0, 1});
    coverage.totalPixels = 1;
    for (const bool closeBox : {false, true})
    {
        c_BiomeCoverageDialog dialog(m_Frame, "map", coverage);
        dialog.CallAfter([&dialog, closeBox] {
            if (closeBox)
                dialog.Close();
            else
                ClickButton(dialog.FindWindow(wxID_CLOSE));
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CLOSE) << (closeBox ? "close box" : "button");
    }
}

TEST_F(MapChecksTest, FindCountsOffPalettePixelsAndShowsTheFirst)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenKnownMap(true);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(m_Frame->GetLogWindow()->IsShown());
    const wxString logBefore = LogText();
    {
        c_NoModalDialog noDialog;
        SendMenu(m_Frame, ID_FIND_OFF_PALETTE);
    }
    EXPECT_EQ(LogText(), logBefore + "Off-palette pixels : 5\nFirst off-palette pixel : X : 4000 Y : 50\n");
    EXPECT_TRUE(m_Frame->GetLogWindow()->IsShown());
    // The log window takes room from the map window, which keeps the pixel
    // in sight.
    ShownPixels(frame->GetCanvas(), wxSize(1, 1));
    const c_PixelRect view = frame->GetCanvas()->VisibleImageRect();
    EXPECT_TRUE(wxRect(view.x, view.y, view.width, view.height).Contains(4000, 50));
}

TEST_F(MapChecksTest, SnapFollowsShiftedColoursAndNeighboursAsOneStep)
{
    StartFrame();
    cBiomeImageFrame* frame = OpenKnownMap(true);
    ASSERT_NE(frame, nullptr);
    const wxImage& image = frame->GetCanvas()->GetImage();
    const wxImage before = image.Copy();
    const wxString logBefore = LogText();
    SendMenu(m_Frame, ID_SNAP_OFF_PALETTE);
    EXPECT_EQ(LogText(), logBefore + "Snapped 5 off-palette pixels to the palette\n");
    for (const auto& pixel : kOffPalette)
        EXPECT_EQ(PixelOf(image, pixel.x, pixel.y), pixel.snapped) << pixel.x << ", " << pixel.y;
    EXPECT_EQ(PixelOf(image, 3003, 2500), (Rgb{0, 0, 0}));
    EXPECT_EQ(std::memcmp(image.GetAlpha(), before.GetAlpha(), std::size_t(kSide) * kSide), 0);
    const wxImage snapped = image.Copy();

    // One undo takes back exactly the snap, alpha included; redo makes it again.
    ChooseMenu(m_Frame, "Edit", "Undo");
    EXPECT_TRUE(SamePixels(image, before));
    EXPECT_FALSE(IsMenuEnabled(m_Frame, "Edit", "Undo"));
    ChooseMenu(m_Frame, "Edit", "Redo");
    EXPECT_TRUE(SamePixels(image, snapped));

    SendMenu(m_Frame, ID_FIND_OFF_PALETTE);
    EXPECT_TRUE(LogText().EndsWith("Off-palette pixels : 0\n"));
    SendMenu(m_Frame, ID_SNAP_OFF_PALETTE);
    EXPECT_TRUE(LogText().EndsWith("Snap Off-Palette Pixels : no off-palette pixels to snap\n"));
}

// A palette file that opens but holds no entry leaves nothing to snap to:
// every painted pixel is off palette, and none changes.
TEST_F(MapChecksTest, SnapWithAnEmptyPaletteChangesNothing)
{
    std::ofstream(File("zone_painter.pal")).close();
    StartFrame();
    ASSERT_EQ(m_Frame->GetPalette().Count(), 0u);
    cBiomeImageFrame* frame = OpenKnownMap(false);
    ASSERT_NE(frame, nullptr);
    const wxImage before = frame->GetCanvas()->GetImage().Copy();
    SendMenu(m_Frame, ID_SNAP_OFF_PALETTE);
    EXPECT_TRUE(LogText().EndsWith("Snap Off-Palette Pixels : the palette has no colour to snap to\n"));
    EXPECT_EQ(std::memcmp(frame->GetCanvas()->GetImage().GetData(), before.GetData(), std::size_t(kSide) * kSide * 3),
              0);
    SendMenu(m_Frame, ID_FIND_OFF_PALETTE);
    EXPECT_TRUE(LogText().EndsWith("Off-palette pixels : 9797\nFirst off-palette pixel : X : 4000 Y : 50\n"));
}
