#pragma once

#include <wx/event.h>

// Sent by a canvas and passed up to its map window when the part of the map
// in view moved or changed size.
wxDECLARE_EVENT(EVT_MAP_VIEW_MOVED, wxCommandEvent);
// Sent by a canvas and passed up to its map window when its zoom level
// changed, whatever changed it.
wxDECLARE_EVENT(EVT_MAP_ZOOMED, wxCommandEvent);

// Sent by a canvas when its paint brush changes (picked, made, sized).
wxDECLARE_EVENT(EVT_MAP_BRUSH_CHANGED, wxCommandEvent);
