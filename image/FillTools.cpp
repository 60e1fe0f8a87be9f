#include "image/FillTools.h"

#include <wx/utils.h>

// With no colour chosen yet the brush paints nothing, and neither does a
// fill.
void c_FillTool::Press(c_PixelPoint pixel, bool)
{
    const wxColour& colour = m_Brush.Colour();
    if (!colour.IsOk())
        return;
    const unsigned char rgb[] = {colour.Red(), colour.Green(), colour.Blue()};
    c_PixelRect changed;
    Fill(m_Document, pixel, rgb, changed);
}

c_ChangeOutcome c_BucketFillTool::Fill(c_MapDocument& document, c_PixelPoint pixel, const unsigned char* rgb,
                                       c_PixelRect& changed)
{
    return document.BucketFill(pixel, rgb, changed);
}

// Every pixel of a large map is looked at: a moment's wait.
c_ChangeOutcome c_ReplaceColourTool::Fill(c_MapDocument& document, c_PixelPoint pixel, const unsigned char* rgb,
                                          c_PixelRect& changed)
{
    wxBusyCursor busy;
    return document.ReplaceColour(pixel, rgb, changed);
}
