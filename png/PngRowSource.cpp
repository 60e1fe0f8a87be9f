#include "png/PngRowSource.h"

#include "png/RgbaRows.h"
#include "raster/RgbPixel.h"

// wxImage keeps alpha apart, so RGBA rows are put together in scratch.
const unsigned char* c_ImageRows::Row(std::size_t y, unsigned char* scratch) const
{
    const std::size_t width = Width();
    const unsigned char* rgb = m_Image.GetData() + y * width * kRgbChannels;
    if (!m_Image.HasAlpha())
        return rgb;
    InterleaveRgba(rgb, m_Image.GetAlpha() + y * width, scratch, width);
    return scratch;
}
