/*
 * Recolours and turns brush pictures in which black pixels paint nothing. The given shape is left
 * as it was, and an invalid one gives an invalid image back.
 */
#include "raster/BrushShape.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <cstdint>
#include <cstring>

wxImage ColourBrushShape(const wxImage& shape, const wxColour& colour)
{
    if (!shape.IsOk())
        return {};
    const std::uint32_t packed = PackedColourOf(colour);
    const unsigned char paint[kRgbChannels] = {RedOf(packed), GreenOf(packed), BlueOf(packed)};
    // The true clears the new image to black, so the loop need only write the painting pixels.
    wxImage coloured(shape.GetWidth(), shape.GetHeight(), true);
    if (!coloured.IsOk())
        return {};
    const std::size_t pixels = std::size_t(shape.GetWidth()) * std::size_t(shape.GetHeight());
    const unsigned char* source = shape.GetData();
    unsigned char* target = coloured.GetData();
    for (std::size_t i = 0; i < pixels; ++i)
        if (!IsBlackPixel(source + i * kRgbChannels))
            std::memcpy(target + i * kRgbChannels, paint, kRgbChannels);
    return coloured;
}

wxImage RotateBrushShape(const wxImage& shape, double angle)
{
    if (!shape.IsOk())
        return {};
    // Rotate fills the uncovered corners with the mask colour, or black when
    // there is none; a black mask makes that explicit whatever the shape had.
    wxImage source = shape;
    // Copies of a wxImage share their data until one is changed; this call gives source its own,
    // so shape keeps its mask.
    source.SetMaskColour(0, 0, 0);
    const wxPoint centre(shape.GetWidth() / 2, shape.GetHeight() / 2);
    // No interpolation, which would blend edge pixels into colours the shape never had.
    wxImage turned = source.Rotate(angle, centre, false);
    if (turned.IsOk())
        turned.SetMask(false);
    return turned;
}
