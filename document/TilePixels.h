#pragma once

#include "raster/PixelRect.h"

#include <wx/image.h>

#include <vector>

// The pixels of one small area of a map (colour and alpha), kept as runs
// of equal pixels when that is shorter, as it nearly always is on biome
// maps, else as they are.
class c_TilePixels
{
public:
    // Copies the area, which lies inside the image.
    void Take(const wxImage& image, const c_PixelRect& area);
    // Writes them back into the same area.
    void Put(wxImage& image, const c_PixelRect& area) const;
    // Exchanges the kept pixels with the area's.
    void Swap(wxImage& image, const c_PixelRect& area);

    std::size_t Bytes() const { return m_Data.capacity(); }

private:
    bool m_AsRuns = false;
    std::vector<unsigned char> m_Data;
};
