#pragma once

#include <wx/image.h>

#include <cstddef>

// The rows a PNG is written from. The encoder reads them from two threads
// at once, each row once in order within its half, and says when it is done
// with rows, so that a source that keeps rows for it can let them go.
class c_PngRowSource
{
public:
    virtual ~c_PngRowSource() = default;

    virtual std::size_t Width() const = 0;
    virtual std::size_t Height() const = 0;
    virtual bool HasAlpha() const = 0;
    std::size_t Channels() const { return HasAlpha() ? 4 : 3; }
    std::size_t PixelBytes() const { return Width() * Channels(); }

    // Row y's pixels as the file holds them (red, green, blue and, with
    // alpha, alpha): the source's own memory, or scratch (PixelBytes long)
    // filled with them. Valid until scratch is used again.
    virtual const unsigned char* Row(std::size_t y, unsigned char* scratch) const = 0;
    // The encoder will not ask for rows first to end - 1 again.
    virtual void Done(std::size_t /*first*/, std::size_t /*end*/) {}
};

// The rows of an image as it is while it is read.
class c_ImageRows : public c_PngRowSource
{
public:
    explicit c_ImageRows(const wxImage& image) : m_Image(image) {}

    std::size_t Width() const override { return static_cast<std::size_t>(m_Image.GetWidth()); }
    std::size_t Height() const override { return static_cast<std::size_t>(m_Image.GetHeight()); }
    bool HasAlpha() const override { return m_Image.HasAlpha(); }
    const unsigned char* Row(std::size_t y, unsigned char* scratch) const override;

private:
    const wxImage& m_Image;
};
