/*
 * Drives the real frame from a test: commands, clicks and drags are sent as wxWidgets events,
 * dialogs are answered from code, and results are read back from the log, the tool bars, PNG files
 * or the screen. The input helpers pump the event loop after sending, so that follow-up work can
 * run before the test looks. The fixture moves into folders of its own, starts the frame when
 * asked and takes it down again. The waits for GTK are bounded by rounds or time and end without
 * failing the test themselves.
 */
#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "MapSizeAnswer.h"

#include <wx/imagpng.h>
#include <wx/tooltip.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <png.h>

#include <chrono>
#include <filesystem>
#include <thread>

void FinishSaves(cZonePainterFrame* frame)
{
    // The client window may have children that are not maps; the cast passes over them.
    for (wxWindow* child : frame->GetClientWindow()->GetChildren())
        if (auto* map = dynamic_cast<cBiomeImageFrame*>(child))
            frame->WaitForSave(map);
    Pump();
}

void SendMenu(wxWindow* frame, int id)
{
    SendMenuEvent(frame, id);
    Pump();
}

int MenuId(wxFrame* frame, const wxString& menu, const wxString& label)
{
    return frame->GetMenuBar()->FindMenuItem(menu, label);
}

void ChooseMenu(wxFrame* frame, const wxString& menu, const wxString& label)
{
    const int id = MenuId(frame, menu, label);
    ASSERT_NE(id, wxNOT_FOUND) << menu << " > " << label;
    SendMenu(frame, id);
}

// On GTK the frame brings a menu's items up to date as the menu opens.
bool IsMenuEnabled(wxFrame* frame, const wxString& menu, const wxString& label)
{
    const int id = MenuId(frame, menu, label);
    EXPECT_NE(id, wxNOT_FOUND) << menu << " > " << label;
    wxMenuBar* bar = frame->GetMenuBar();
    wxMenuEvent opened(wxEVT_MENU_OPEN, 0, bar->GetMenu(bar->FindMenu(menu)));
    opened.SetEventObject(frame);
    frame->ProcessWindowEvent(opened);
    // A missing item counts as disabled, and the bar is never asked about an ID it does not have.
    return id != wxNOT_FOUND && bar->IsEnabled(id);
}

void DragLeft(wxWindow* canvas, std::initializer_list<wxPoint> points)
{
    // Points into the caller's list, which lives until the call returns. Three points give down,
    // motion, motion and an up at the third; one point gives a plain click, and an empty list
    // sends nothing.
    const wxPoint* last = nullptr;
    for (const wxPoint& point : points)
    {
        SendMouse(canvas, last == nullptr ? wxEVT_LEFT_DOWN : wxEVT_MOTION, point.x, point.y, true);
        last = &point;
    }
    if (last != nullptr)
        SendMouse(canvas, wxEVT_LEFT_UP, last->x, last->y, false);
    Pump();
}

void ClickButton(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
    Pump();
}

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    if (m_StartFolder != nullptr)
        *m_StartFolder = dialog->GetDirectory();
    dialog->SetPath(m_Path);
    // A cancelled dialog's path is never read, and an open dialog never
    // takes the path of a file that does not exist.
    if (m_Id != wxID_OK)
        return m_Id;
    // At most 300 rounds of 10 ms, about three seconds. Yielding lets GTK take the path in
    // meanwhile; when time runs out the dialog is answered all the same.
    for (int i = 0; i < 300 && dialog->GetPath() != m_Path; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_Id;
}

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const
{
    // The hook's method is const, so what was shown goes out through the pointer; the caller's
    // struct must outlive the dialog.
    m_Shown->message = dialog->GetMessage();
    m_Shown->caption = dialog->GetCaption();
    m_Shown->style = dialog->GetMessageDialogStyle();
    return wxID_OK;
}

void ExpectErrorBoxOfLoggedLine(const c_ShownMessageBox& shown, const wxString& log, const wxString& lineStart)
{
    EXPECT_TRUE(shown.message.StartsWith(lineStart)) << shown.message;
    // The added newline makes the message match up to the end of a logged line; other text may
    // stand before it on that line.
    EXPECT_TRUE(log.Contains(shown.message + "\n")) << log;
    EXPECT_EQ(shown.caption, "ERROR MESSAGE");
    EXPECT_NE(shown.style & wxICON_ERROR, 0);
}

void FrameTest::SetUp()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset variable is remembered as an empty string.
    m_OtherConfig = config != nullptr ? config : "";
    setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
    m_WorkingDir = std::make_unique<ScopedWorkingDir>(m_Dir.Path());
}

void FrameTest::TearDown()
{
    if (m_Frame != nullptr)
    {
        // Destroy only queues a top-level window for deletion. Pumping lets that happen while the
        // test's working directory and settings folder are still in place.
        m_Frame->Destroy();
        m_Frame = nullptr;
        Pump();
    }
    m_WorkingDir.reset();
    setenv("XDG_CONFIG_HOME", m_OtherConfig.c_str(), 1);
}

namespace
{
// A window just shown or laid out may take its final size a while later
// (later still in a process that has run other tests): waits until it
// holds, then lets it paint.
void WaitForSteadySize(wxWindow* window)
{
    constexpr int steadyRounds = 5;
    wxSize last = window->GetClientSize();
    int steady = 0;
    for (int i = 0; i < 300 && steady < steadyRounds; ++i)
    {
        Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const wxSize now = window->GetClientSize();
        // A changed size, or one still a single pixel wide or high, starts the count again. Going
        // from 1 x 1 to 800 x 600 gives 0 in the first round, then 1 to 5, so the wait ends after
        // six rounds.
        steady = now == last && now.x > 1 && now.y > 1 ? steady + 1 : 0;
        last = now;
    }
    window->Update();
    Pump();
}
}

cZonePainterFrame* FrameTest::StartFrame()
{
    m_Frame = new cZonePainterFrame();
    m_Frame->Show(true);
    Pump();
    WaitForSteadySize(m_Frame);
    return m_Frame;
}

cBiomeImageFrame* FrameTest::NewMap(int units)
{
    {
        // The answer has to exist while the command runs, since the dialog opens inside SendMenu;
        // the block ends it before the new map is laid out.
        MapSizeAnswer answer(units);
        SendMenu(m_Frame, ID_NEW_BIOME);
    }
    Pump(20);
    if (c_Canvas* canvas = ActiveCanvas())
        WaitForSteadySize(canvas);
    return m_Frame->GetActiveImageFrame();
}

c_Canvas* FrameTest::ActiveCanvas()
{
    cBiomeImageFrame* frame = m_Frame->GetActiveImageFrame();
    return frame != nullptr ? frame->GetCanvas() : nullptr;
}

wxString FrameTest::LogText() const
{
    return m_Frame->GetLogWindow()->GetValue();
}

namespace
{
// Straight from the image's rows through libpng: the library's own PNG
// handler goes pixel by pixel, which took seconds for the larger maps.
bool WriteRgbPng(const wxImage& image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Set between setjmp and a longjmp that may follow.
    volatile bool written = false;
    // libpng reports an error by jumping back here with a non-zero value: the block is then
    // skipped, written stays false, and the clean-up below still runs.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
        png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // wxImage keeps its rows without padding, three bytes a pixel: at width 4096 a row is
        // 12288 bytes and row 2 starts at byte 24576.
        const std::size_t rowBytes = std::size_t(image.GetWidth()) * 3;
        for (int y = 0; y < image.GetHeight(); ++y)
            png_write_row(png, image.GetData() + rowBytes * std::size_t(y));
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first in the condition, so the file is closed after a failure too, and an
    // error in flushing the last bytes counts as a failed write.
    return std::fclose(file) == 0 && written;
}
}

bool SaveFixturePng(wxImage image, const std::string& path)
{
    if (!image.HasAlpha())
        return WriteRgbPng(image, path);
    // wxImage holds alpha apart from the RGB rows, so such a picture goes through the library's
    // handler. The options are set on this function's own copy, not on the caller's image.
    image.SetOption(wxIMAGE_OPTION_PNG_FILTER, PNG_FILTER_NONE);
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool SharedFixturePng(const std::string& name, const std::function<wxImage()>& make, const std::string& path)
{
    // Removed at the process's end, when every test is done with it.
    static const TempDir written;
    const std::string kept = written.File(name);
    // make runs only while no file has this name, so callers sharing a name must want the same
    // picture. A half-written file is removed, or the next caller would copy it.
    if (!FileExists(kept) && !SaveFixturePng(make(), kept))
    {
        std::remove(kept.c_str());
        return false;
    }
    std::error_code error;
    // With an error code passed in, a failed copy returns false instead of throwing.
    return std::filesystem::copy_file(kept, path, std::filesystem::copy_options::overwrite_existing, error);
}

bool IsPngOfSize(const std::string& path, const wxSize& size)
{
    // The signature takes bytes 0 to 7, the first chunk's length 8 to 11, its type 12 to 15, the
    // width 16 to 19 and the height 20 to 23.
    const std::string head = ReadWholeFile(path).substr(0, 24);
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        // Most significant byte first: 0, 0, 16, 0 gives 16 * 256 = 4096. The size check keeps a
        // short file from being read past its end.
        for (std::size_t i = at; i < at + 4 && i < head.size(); ++i)
            value = value << 8 | static_cast<unsigned char>(head[i]);
        return value;
    };
    // The length is tested first, because compare throws when its start lies beyond the end of the
    // string.
    return head.size() == 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && head.compare(12, 4, "IHDR") == 0
        && number(16) == std::uint32_t(size.x) && number(20) == std::uint32_t(size.y);
}

std::vector<int> ToolBarIds(wxToolBar* toolBar)
{
    std::vector<int> ids;
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
        // Every tool that is no separator is taken to be a control; its window ID is the one
        // FindWindow looks for.
        ids.push_back(tool->IsSeparator() ? 0 : tool->GetControl()->GetId());
    }
    return ids;
}

wxString ToolTipOf(wxToolBar* toolBar, int id)
{
    wxWindow* button = toolBar->FindWindow(id);
    // A missing button and a button without a tip both give an empty text.
    return button != nullptr && button->GetToolTip() != nullptr ? button->GetToolTip()->GetTip() : "";
}

namespace
{
// GTK paints at its frame clock's pace, not when asked: a few frames' time
// lets every repaint asked for so far reach the screen.
void PumpForFrames()
{
    // About three frames at 60 a second.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < end)
    {
        Pump(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
}

namespace
{
// Notes whether a window was repainted anywhere but its top-left pixel.
struct c_OtherRepaints
{
    explicit c_OtherRepaints(wxWindow* window) : window(window)
    {
        window->Bind(wxEVT_PAINT, &c_OtherRepaints::OnPaint, this);
    }
    ~c_OtherRepaints() { window->Unbind(wxEVT_PAINT, &c_OtherRepaints::OnPaint, this); }
    void OnPaint(wxPaintEvent& event)
    {
        // The update region is only valid while the paint event is handled. A repaint joined with
        // the requested pixel has a larger box, so it still counts as another one.
        if (window->GetUpdateRegion().GetBox().GetSize() != wxSize(1, 1))
            seen = true;
        // A bound handler runs before the window's own; without Skip the window would not paint
        // itself.
        event.Skip();
    }
    wxWindow* window;
    // True at the start, so that the loop asking for frames runs at least once.
    bool seen = true;
};
}

// A retitled tab may redraw the window a frame or two after the one asked
// for: frames are asked for until one brings no repaint but its own.
void LetPendingRepaintsFinish(wxWindow* window)
{
    c_OtherRepaints other(window);
    for (int frame = 0; frame < 20 && other.seen; ++frame)
    {
        // Cleared before each request, so only this round's repaints decide whether another
        // follows; after 20 rounds it gives up.
        other.seen = false;
        window->RefreshRect(wxRect(0, 0, 1, 1));
        window->Update();
        PumpForFrames();
    }
}

wxImage ShownPixels(wxWindow* window, const wxSize& size)
{
    window->Update();
    PumpForFrames();
    wxBitmap shot(size);
    wxMemoryDC memory(shot);
    wxClientDC client(window);
    memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    // The bitmap must be released from the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    PumpForFrames();
    return shot.ConvertToImage();
}

Rgb PixelOf(const wxImage& image, int x, int y)
{
    return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb)
{
    // As unsigned char the values would print as characters.
    return out << '(' << int(rgb.r) << ", " << int(rgb.g) << ", " << int(rgb.b) << ')';
}

void ChangeMapPixels(c_Canvas* canvas, const wxRect& area, const std::function<void(wxImage& map)>& write)
{
    c_MapDocument& document = canvas->GetDocument();
    std::unique_ptr<c_TileRecorder> change = document.StartChange();
    const c_PixelRect rect{area.x, area.y, area.width, area.height};
    // Touch gets the map before write alters it. Only this area is named to the recorder and to
    // FinishChange, so write must stay inside it.
    change->Touch(document.Image(), rect);
    write(document.Image());
    document.FinishChange(std::move(change), rect);
}
