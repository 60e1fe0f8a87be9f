/*
 * Drives another program through the X server over a single display connection: it sends fake
 * mouse and key events, reads screen pixels back, and finds top-level windows by title to focus,
 * move or close them. The constructor leaves the connection null when the display can't be opened
 * or lacks XTest, and the other methods use it unchecked, so IsOk has to be asked first. Input
 * normally ends in Settle, which spaces the events out. Windows are looked up among the direct
 * children of the root window.
 */
#include "ScreenInput.h"

#include <chrono>
#include <thread>

// Last: X11 defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

c_Screen::c_Screen() : m_Display(XOpenDisplay(nullptr))
{
    int eventBase, errorBase, major, minor;
    if (m_Display != nullptr && !XTestQueryExtension(m_Display, &eventBase, &errorBase, &major, &minor))
    {
        // Closed and set to null together, so that IsOk answers false and the destructor doesn't
        // close it again.
        XCloseDisplay(m_Display);
        m_Display = nullptr;
    }
}

c_Screen::~c_Screen()
{
    if (m_Display != nullptr)
        XCloseDisplay(m_Display);
}

// Input is given the time a hand would take, so that the program sees
// each event rather than a coalesced few.
void c_Screen::Settle() const
{
    // XSync returns once the server has processed the requests, so the pause starts after the
    // event is in, not while it still sits in the buffer.
    XSync(m_Display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

wxImage c_Screen::Grab(const wxRect& rect) const
{
    wxImage image(rect.width, rect.height);
    // The rectangle has to lie wholly on the screen: X answers one that reaches outside with an
    // error instead of a smaller image.
    XImage* shot = XGetImage(m_Display, DefaultRootWindow(m_Display), rect.x, rect.y, unsigned(rect.width),
                             unsigned(rect.height), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return wxImage();
    // Tests poll the screen: a call per pixel into both libraries made each
    // look at a whole screen cost tens of milliseconds.
    const bool plain = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst && shot->red_mask == 0xFF0000
                    && shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF;
    unsigned char* out = image.GetData();
    for (int y = 0; y < rect.height; ++y)
    {
        // Rows are stepped by bytes_per_line, not by width, because X may pad them.
        const auto* row = reinterpret_cast<const unsigned char*>(shot->data) + std::size_t(y) * shot->bytes_per_line;
        for (int x = 0; x < rect.width; ++x, out += 3)
        {
            if (plain)
            {
                const unsigned char* in = row + 4 * x;
                // A pixel 0x00RRGGBB stored low byte first lies in memory as BB GG RR 00, so red
                // is byte 2 and blue byte 0.
                out[0] = in[2], out[1] = in[1], out[2] = in[0];
                continue;
            }
            const unsigned long pixel = XGetPixel(shot, x, y);
            out[0] = (pixel >> 16) & 0xFF;
            out[1] = (pixel >> 8) & 0xFF;
            out[2] = pixel & 0xFF;
        }
    }
    XDestroyImage(shot);
    return image;
}

void c_Screen::MoveTo(const wxPoint& point) const
{
    XTestFakeMotionEvent(m_Display, -1, point.x, point.y, CurrentTime);
    Settle();
}

void c_Screen::Click(const wxPoint& point) const
{
    // The button events carry no position of their own, so the pointer has to be there first.
    MoveTo(point);
    XTestFakeButtonEvent(m_Display, 1, True, CurrentTime);
    Settle();
    XTestFakeButtonEvent(m_Display, 1, False, CurrentTime);
    Settle();
}

// For {A, B} the order is move to A, press, move to B, release. The press waits for the first
// move, or the drag would start wherever the pointer was; a single point gives a click.
void c_Screen::Drag(std::initializer_list<wxPoint> points) const
{
    bool first = true;
    for (const wxPoint& point : points)
    {
        MoveTo(point);
        if (first)
            XTestFakeButtonEvent(m_Display, 1, True, CurrentTime);
        first = false;
        Settle();
    }
    XTestFakeButtonEvent(m_Display, 1, False, CurrentTime);
    Settle();
}

void c_Screen::Press(const char* key) const
{
    // XTest takes key codes, so the name goes through its keysym. The code stands for the key
    // alone: no Shift is added for "A", which presses the same key as "a".
    const KeyCode code = XKeysymToKeycode(m_Display, XStringToKeysym(key));
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    Settle();
    // With Settle's 60 ms this leaves 260 ms after a key.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void c_Screen::PressWithControl(const char* key) const
{
    const KeyCode control = XKeysymToKeycode(m_Display, XStringToKeysym("Control_L"));
    const KeyCode code = XKeysymToKeycode(m_Display, XStringToKeysym(key));
    // Control goes down before the key and up after it, so both of the key's events carry the
    // modifier.
    XTestFakeKeyEvent(m_Display, control, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_Display, code, False, CurrentTime);
    XTestFakeKeyEvent(m_Display, control, False, CurrentTime);
    XSync(m_Display, False);
}

bool c_Screen::FocusWindowNarrowerThan(const std::string& title, int width) const
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_Display, DefaultRootWindow(m_Display), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        // XFetchName comes last because it allocates: a window skipped by an earlier test leaves
        // no name to free. The limit is strict, so with width 1000 a window 1000 wide is passed
        // over.
        if (!XGetWindowAttributes(m_Display, children[i], &attributes) || attributes.map_state != IsViewable
            || attributes.width >= width || !XFetchName(m_Display, children[i], &name) || name == nullptr)
            continue;
        found = title == name;
        XFree(name);
        if (found)
        {
            // A child of the root has its position in screen coordinates, so its middle needs no
            // translation.
            XTestFakeMotionEvent(m_Display, -1, attributes.x + attributes.width / 2,
                                 attributes.y + attributes.height / 2, CurrentTime);
            XSetInputFocus(m_Display, children[i], RevertToParent, CurrentTime);
            Settle();
        }
    }
    XFree(children);
    return found;
}

unsigned long c_Screen::WidestWindow(const std::string& title, wxRect& rect) const
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_Display, DefaultRootWindow(m_Display), &root, &parent, &children, &count))
        return 0;
    Window widest = 0;
    // The cleared rectangle has width 0 and then serves as the running maximum. Matching windows
    // 400, 1500 and 900 wide take it to 400, then 1500, and the last is skipped. It grows only on
    // a title match, so a wider window of another title hides nothing; of equal widths the first
    // found stays.
    rect = wxRect();
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (!XGetWindowAttributes(m_Display, children[i], &attributes) || attributes.map_state != IsViewable
            || attributes.width <= rect.width || !XFetchName(m_Display, children[i], &name) || name == nullptr)
            continue;
        if (title == name)
        {
            widest = children[i];
            rect = wxRect(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        XFree(name);
    }
    XFree(children);
    return widest;
}

wxRect c_Screen::WindowRect(const std::string& title) const
{
    wxRect rect;
    WidestWindow(title, rect);
    return rect;
}

bool c_Screen::MoveWindow(const std::string& title, const wxRect& rect) const
{
    wxRect now;
    const Window window = WidestWindow(title, now);
    if (window == 0)
        return false;
    // X refuses a width or height of zero, so the rectangle must not be empty.
    XMoveResizeWindow(m_Display, window, rect.x, rect.y, unsigned(rect.width), unsigned(rect.height));
    Settle();
    return true;
}

bool c_Screen::CloseWindow(const std::string& title) const
{
    wxRect now;
    const Window window = WidestWindow(title, now);
    if (window == 0)
        return false;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(m_Display, "WM_PROTOCOLS", False);
    // Format 32 makes X read the data as longs: the protocol's atom first, then the time.
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_Display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With no event mask the message goes to the client that created the window. The true returned
    // below means that it was sent; the program may still ask a question or stay open.
    XSendEvent(m_Display, window, False, NoEventMask, &close);
    Settle();
    return true;
}

bool FindColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b, wxPoint& found)
{
    // wxImage holds three bytes a pixel without row padding, so one pointer can run through all
    // rows. Without a match, found keeps its old value.
    const unsigned char* pixel = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x, pixel += 3)
            if (pixel[0] == r && pixel[1] == g && pixel[2] == b)
            {
                found = {x, y};
                return true;
            }
    return false;
}
