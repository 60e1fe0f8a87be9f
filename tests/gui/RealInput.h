#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

// Input sent through the X server, so that it reaches the program the way a
// user's does, toolkit default handling included.

// Moves the pointer over a point of the window and turns the mouse wheel by
// notches: positive away from the user (up), negative towards the user.
// False when the X server cannot take test input.
bool TurnWheel(wxWindow* window, const wxPoint& point, int notches);

// Moves the pointer over the middle of the window (under a bare X server
// the keyboard follows the pointer) and presses and releases a key, named
// as X names it ("g", "R", "s"), with Ctrl and Shift as asked. False when
// the X server cannot take test input.
bool PressKey(wxWindow* window, const char* key, bool ctrl = false, bool shift = false);
// Moves the pointer over a point of the window and presses a key there with
// Ctrl held (and Shift when shift is set), as the user types it; keysym is
// the X key symbol. False when the X server cannot take test input.
bool PressControlKey(wxWindow* window, const wxPoint& point, unsigned long keysym, bool shift = false);

// Presses (down) or releases a key named as X names it ("space"), and
// leaves it so. False when the X server cannot take test input.
bool HoldKey(const char* key, bool down);

// Lets events run until done() holds or about five seconds have passed;
// returns done().
bool WaitUntil(const std::function<bool()>& done);
