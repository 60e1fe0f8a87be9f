#include "app/App.h"

#include "app/ZonePainterFrame.h"

#include <wx/utils.h>

// The program draws nothing with OpenGL, yet GTK sets up OpenGL when it
// opens the display, which maps the whole graphics driver (with Mesa's
// software driver some 50 MiB). The constructor runs before GTK starts; a
// GDK_GL setting of the user's own is kept.
cApp::cApp()
{
    if (!wxGetEnv("GDK_GL", nullptr))
        wxSetEnv("GDK_GL", "disable");
}

bool cApp::OnInit()
{
    m_Frame = new cZonePainterFrame();
    m_Frame->Show(true);
    m_Frame->CallAfter(&cZonePainterFrame::OfferRecovery);
    // The files are opened once the event loop runs, with the frame on
    // screen behind their progress and messages.
    wxArrayString paths = argv.GetArguments();
    if (paths.size() > 1)
    {
        paths.RemoveAt(0);
        m_Frame->CallAfter(&cZonePainterFrame::OpenMapFiles, paths);
    }
    return true;
}
