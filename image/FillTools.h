#pragma once

#include "brushes/BrushTip.h"
#include "image/CanvasTool.h"

// A click gives the brush's colour to pixels of the clicked pixel's colour;
// the fill is one step. Press and drag do nothing more.
class c_FillTool : public c_CanvasTool
{
public:
    c_FillTool(c_MapDocument& document, const c_BrushTip& brush, wxStockCursor cursor)
        : m_Document(document), m_Brush(brush), m_Cursor(cursor)
    {
    }

    void Press(c_PixelPoint pixel, bool shift) override;
    void Drag(c_PixelPoint, bool, bool) override {}
    void Release() override {}
    const wxCursor& Cursor() override { return m_Cursor; }

protected:
    virtual c_ChangeOutcome Fill(c_MapDocument& document, c_PixelPoint pixel, const unsigned char* rgb,
                                 c_PixelRect& changed) = 0;

private:
    c_MapDocument& m_Document;
    const c_BrushTip& m_Brush;
    wxCursor m_Cursor;
};

// The clicked pixel's region: the pixels of its colour joined to it.
class c_BucketFillTool : public c_FillTool
{
public:
    c_BucketFillTool(c_MapDocument& document, const c_BrushTip& brush)
        : c_FillTool(document, brush, wxCURSOR_SPRAYCAN)
    {
    }

protected:
    c_ChangeOutcome Fill(c_MapDocument& document, c_PixelPoint pixel, const unsigned char* rgb,
                         c_PixelRect& changed) override;
};

// Every pixel of the map of the clicked pixel's colour.
class c_ReplaceColourTool : public c_FillTool
{
public:
    c_ReplaceColourTool(c_MapDocument& document, const c_BrushTip& brush)
        : c_FillTool(document, brush, wxCURSOR_BULLSEYE)
    {
    }

protected:
    c_ChangeOutcome Fill(c_MapDocument& document, c_PixelPoint pixel, const unsigned char* rgb,
                         c_PixelRect& changed) override;
};
