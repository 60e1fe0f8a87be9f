/*
 * Builds events by hand and runs the window's handlers for them before returning; whatever those
 * handlers queue waits until Pump goes round the event loop.
 */
#include "support/WindowEvents.h"

#include <wx/app.h>

void Pump(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

void SendMenuEvent(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

void SendMouse(wxWindow* canvas, wxEventType type, int x, int y, bool leftDown)
{
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
}
