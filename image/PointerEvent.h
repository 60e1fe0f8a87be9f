#pragma once

#include "raster/PixelPoint.h"

#include <wx/event.h>

// Sent by a canvas to its map window when the pointer moves onto another
// map pixel, or off the map.
class c_PointerEvent : public wxCommandEvent
{
public:
    c_PointerEvent(wxEventType type, int id, c_PixelPoint pixel, bool onMap)
        : wxCommandEvent(type, id), m_Pixel(pixel), m_OnMap(onMap)
    {
    }

    c_PixelPoint Pixel() const { return m_Pixel; }
    bool IsOnMap() const { return m_OnMap; }

    wxEvent* Clone() const override { return new c_PointerEvent(*this); }

private:
    c_PixelPoint m_Pixel;
    bool m_OnMap;
};

wxDECLARE_EVENT(EVT_MAP_POINTER, c_PointerEvent);
// Sent by a canvas to its map window for a click that picks the colour of
// a map pixel.
wxDECLARE_EVENT(EVT_MAP_PICK, c_PointerEvent);
