/*
 * Feeds fake pointer, wheel and key events into the X server and lets the toolkit act on them.
 * Each sender opens its own display connection, checks for the XTest extension, queues its events,
 * waits in XSync and closes the connection again. A true result therefore tells that the server
 * took the events, not that the window has handled them: for that the event loop must run, as it
 * does in WaitUntil.
 */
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
        // For notches of -3 button 5 goes down and up three times; for 0 only the pointer moves.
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

namespace
{
// Presses the keys in turn at a point of the window and lets them go in
// the opposite order.
bool PressKeysAt(wxWindow* window, const wxPoint& point, unsigned long keysym, bool ctrl, bool shift)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int eventBase, errorBase, major, minor;
    // A key symbol that no key of the present layout carries has keycode 0; then nothing is sent,
    // not even the pointer's move.
    const bool ok = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)
                    && XKeysymToKeycode(display, keysym) != 0;
    if (ok)
    {
        const wxPoint screen = window->ClientToScreen(point);
        XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
        std::vector<KeyCode> keys;
        if (ctrl)
            keys.push_back(XKeysymToKeycode(display, XK_Control_L));
        if (shift)
            keys.push_back(XKeysymToKeycode(display, XK_Shift_L));
        keys.push_back(XKeysymToKeycode(display, keysym));
        // Ctrl+Shift+S goes down as Ctrl, Shift, S and comes up as S, Shift, Ctrl, so the
        // modifiers are held for the key's whole press.
        for (KeyCode key : keys)
            XTestFakeKeyEvent(display, key, True, CurrentTime);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(display, *key, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}
}

bool PressKey(wxWindow* window, const char* key, bool ctrl, bool shift)
{
    const wxSize size = window->GetClientSize();
    return PressKeysAt(window, wxPoint(size.x / 2, size.y / 2), XStringToKeysym(key), ctrl, shift);
}

bool PressControlKey(wxWindow* window, const wxPoint& point, unsigned long keysym, bool shift)
{
    return PressKeysAt(window, point, keysym, true, shift);
}

bool HoldKey(const char* key, bool down)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int eventBase, errorBase, major, minor;
    // A name X does not know gives NoSymbol, which has no keycode, so the result is false.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
    const bool ok = XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) && code != 0;
    if (ok)
    {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return ok;
}

bool WaitUntil(const std::function<bool()>& done)
{
    // done() is asked before the first wait and again after the loop, even when it has just held,
    // so it must bear repeated calls. 500 rounds of 10 ms make the five seconds.
    for (int i = 0; i < 500 && !done(); ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
