#pragma once

#include <wx/colour.h>

#include <cstdint>

// Red, green and blue of a pixel as one value (red in the low byte), so
// that colours compare and hash as numbers. Black packs to 0.
constexpr std::uint32_t kPackedBlack = 0;

inline std::uint32_t PackColour(unsigned char red, unsigned char green, unsigned char blue)
{
    return std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
}

// A packed RGB pixel of a wxImage.
inline std::uint32_t PackedColour(const unsigned char* pixel)
{
    return PackColour(pixel[0], pixel[1], pixel[2]);
}

// A colour that was never set reads as black.
inline std::uint32_t PackedColourOf(const wxColour& colour)
{
    return colour.IsOk() ? PackColour(colour.Red(), colour.Green(), colour.Blue()) : kPackedBlack;
}

inline unsigned char RedOf(std::uint32_t colour) { return static_cast<unsigned char>(colour); }
inline unsigned char GreenOf(std::uint32_t colour) { return static_cast<unsigned char>(colour >> 8); }
inline unsigned char BlueOf(std::uint32_t colour) { return static_cast<unsigned char>(colour >> 16); }
