#pragma once

#include "image/CanvasTool.h"

#include <functional>

// A click asks for the clicked pixel's colour as the paint colour; the map
// does not change.
class c_PickColourTool : public c_CanvasTool
{
public:
    explicit c_PickColourTool(std::function<void(c_PixelPoint)> pick)
        : m_Pick(std::move(pick)), m_Cursor(wxCURSOR_CROSS)
    {
    }

    void Press(c_PixelPoint pixel, bool) override { m_Pick(pixel); }
    void Drag(c_PixelPoint, bool, bool) override {}
    void Release() override {}
    const wxCursor& Cursor() override { return m_Cursor; }

private:
    std::function<void(c_PixelPoint)> m_Pick;
    wxCursor m_Cursor;
};
