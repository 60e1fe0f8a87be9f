#include "GuiTestSupport.h"

#include "image/BiomeImageFrame.h"
#include "image/Canvas.h"
#include "image/MapSizeDialog.h"
#include "MapSizeExpectation.h"

#include <chrono>
#include <thread>

void Pump(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

void SendMenu(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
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
    dialog->SetPath(m_Path);
    for (int i = 0; i < 300 && dialog->GetPath() != m_Path; ++i)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_Id;
}

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const
{
    m_Shown->message = dialog->GetMessage();
    m_Shown->caption = dialog->GetCaption();
    m_Shown->style = dialog->GetMessageDialogStyle();
    return wxID_OK;
}

void FrameTest::SetUp()
{
    m_WorkingDir = std::make_unique<ScopedWorkingDir>(m_Dir.Path());
}

void FrameTest::TearDown()
{
    if (m_Frame != nullptr)
    {
        m_Frame->Destroy();
        m_Frame = nullptr;
        Pump();
    }
    m_WorkingDir.reset();
}

cZonePainterFrame* FrameTest::StartFrame()
{
    m_Frame = new cZonePainterFrame();
    m_Frame->Show(true);
    Pump();
    return m_Frame;
}

cBiomeImageFrame* FrameTest::NewMap(int units)
{
    wxTEST_DIALOG(SendMenu(m_Frame, ID_NEW_BIOME), wxExpectModal<c_MapSizeDialog>(units));
    Pump(20);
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

Rgb PixelOf(const wxImage& image, int x, int y)
{
    return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& rgb)
{
    return out << '(' << int(rgb.r) << ", " << int(rgb.g) << ", " << int(rgb.b) << ')';
}
