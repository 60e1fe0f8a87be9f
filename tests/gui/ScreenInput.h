#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

// The X server as a user and a camera see it, for driving a program that
// runs in a process of its own: input through XTest, pixels read back from
// the screen.
class c_Screen
{
public:
    c_Screen();
    ~c_Screen();
    c_Screen(const c_Screen&) = delete;
    c_Screen& operator=(const c_Screen&) = delete;

    bool IsOk() const { return m_Display != nullptr; }

    // What the screen shows in the rectangle.
    wxImage Grab(const wxRect& rect) const;
    void MoveTo(const wxPoint& point) const;
    void Click(const wxPoint& point) const;
    // Button down at the first point, moved through the others, up at the last.
    void Drag(std::initializer_list<wxPoint> points) const;
    // A key by its X name ("F10", "Right", "Return").
    void Press(const char* key) const;
    // A key with Ctrl held, as a shortcut is typed; returns once the X
    // server has it, without waiting for the program.
    void PressWithControl(const char* key) const;
    // Gives the keyboard to the top-level window of that title that is
    // narrower than width (a dialog rather than the main window); false
    // when there is none.
    bool FocusWindowNarrowerThan(const std::string& title, int width) const;
    // The widest shown top-level window of that title: where it is, moved
    // or resized as a window manager would, or asked to close as its close
    // box asks. Empty, or false, when there is none.
    wxRect WindowRect(const std::string& title) const;
    bool MoveWindow(const std::string& title, const wxRect& rect) const;
    bool CloseWindow(const std::string& title) const;

private:
    void Settle() const;
    unsigned long WidestWindow(const std::string& title, wxRect& rect) const;

    struct _XDisplay* m_Display = nullptr;
};

// The first point, in row order, where the image shows the colour.
bool FindColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b, wxPoint& found);
