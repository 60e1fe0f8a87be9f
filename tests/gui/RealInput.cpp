#include "RealInput.h"

#include <wx/app.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// Last: X11 defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

bool TurnWheel(wxWindow* window, const wxPoint& point, int notches)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int eventBase, errorBase, major, minor;
    const bool ok = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    if (ok)
    {
        const wxPoint screen = window->ClientToScreen(point);
        XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
        // X reports the wheel as buttons 4 (up) and 5 (down).
        const unsigned int button = notches > 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i)
        {
            XTestFakeButtonEvent(display, button, True, CurrentTime);
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

bool PressKey(wxWindow* window, const char* key, bool ctrl, bool shift)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int eventBase, errorBase, major, minor;
    const bool ok = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
    if (ok)
    {
        const wxPoint screen = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
        XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
        std::vector<KeyCode> held;
        if (ctrl)
            held.push_back(XKeysymToKeycode(display, XK_Control_L));
        if (shift)
            held.push_back(XKeysymToKeycode(display, XK_Shift_L));
        held.push_back(XKeysymToKeycode(display, XStringToKeysym(key)));
        for (const KeyCode code : held)
            XTestFakeKeyEvent(display, code, True, CurrentTime);
        for (auto code = held.rbegin(); code != held.rend(); ++code)
            XTestFakeKeyEvent(display, *code, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
