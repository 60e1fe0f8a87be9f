#pragma once

#include "brushes/PaintBrush.h"
#include "raster/BrushTip.h"
#include "raster/PixelRect.h"

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/vscroll.h>

#include <memory>

// The drawing surface of one map window. It owns the map image, shows it
// magnified by a whole-number zoom, scrolled by whole image rows and
// columns, and stamps its own copy of the paint brush where the user clicks
// or drags.
class c_Canvas : public wxHVScrolledWindow
{
public:
    // A new, all-black map of side by side pixels.
    c_Canvas(wxWindow* parent, int side);
    // A map that has already been read from its file.
    c_Canvas(wxWindow* parent, const wxImage& image);
    ~c_Canvas() override;

    void SetPaintColour(wxColour colour);
    void SetPaintBrush(c_PaintBrush brush);

    int GetZoom() const { return m_Zoom; }
    void SetZoom(int zoom);

    wxImage& GetImage() { return *m_Image; }
    const wxImage& GetImage() const { return *m_Image; }
    // Red, green and blue of the paint colour; black until one is set.
    wxColour GetPaintColour() const;
    const c_BrushTip& GetBrushTip() const { return m_Brush; }

    // Redraws the part of the view that shows these image pixels.
    void RefreshImageRect(const c_PixelRect& rect);

    // Client position to image pixel, by whole zoomed pixels.
    wxPoint ImagePixelAt(const wxPoint& clientPosition) const;

protected:
    wxCoord OnGetRowHeight(size_t row) const override;
    wxCoord OnGetColumnWidth(size_t column) const override;

private:
    void Init();
    void OnDraw(wxDC& dc, const wxRect& area);
    void OnPaint(wxPaintEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void StampAt(const wxPoint& clientPosition);

    int m_Zoom = 1;
    int m_ImageWidth = 0;
    int m_ImageHeight = 0;
    wxColour m_Colour;
    c_BrushTip m_Brush;
    std::unique_ptr<wxImage> m_Image;
    std::unique_ptr<wxCursor> m_Cursor;

    wxDECLARE_EVENT_TABLE();
};
