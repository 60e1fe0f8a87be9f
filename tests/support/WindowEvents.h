#pragma once

#include <wx/event.h>
#include <wx/window.h>

// Events sent to the real windows as the user's input makes them, shared by
// the window tests and the window benchmarks.

// Lets queued events (layout, paint, activation) run.
void Pump(int rounds = 10);

// Sends a menu command to the frame the way a menu click does, without
// letting what it queued run.
void SendMenuEvent(wxWindow* frame, int id);

// A mouse event on the canvas, as the pointer and the left button make it.
void SendMouse(wxWindow* canvas, wxEventType type, int x, int y, bool leftDown);
