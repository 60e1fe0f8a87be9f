/*
 * Stores the pixels of a rectangle in one of two forms and writes them back. Take tries runs
 * first, each a two-byte length followed by the pixel's three or four bytes, and falls back to raw
 * rows when the runs would outgrow them. Put reads whichever form m_AsRuns names, and Swap
 * combines the two. The stored bytes carry neither the size nor the alpha setting, so Put needs an
 * area of the same size and an image that has alpha just when the first one had.
 */
#include "document/TilePixels.h"

#include "raster/PackedColour.h"
#include "raster/RgbPixel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// The longest run that two bytes can count.
constexpr std::size_t kMaxRunLength = 0xFFFF;
constexpr std::size_t kRunCountBytes = 2;

// One pixel of the image as the bytes a tile keeps: red, green, blue and,
// when the image has it, alpha; and as one number, to compare quickly.
struct c_PixelLayout
{
    explicit c_PixelLayout(const wxImage& image)
        : data(image.GetData()), alpha(image.HasAlpha() ? image.GetAlpha() : nullptr),
          width(static_cast<std::size_t>(image.GetWidth())), bytes(alpha != nullptr ? 4 : 3)
    {
    }

    std::uint32_t Value(std::size_t index) const
    {
        return PackedColour(data + index * kRgbChannels) | (alpha != nullptr ? std::uint32_t(alpha[index]) << 24 : 0);
    }

    // Whether the count pixels from index on are all alike.
    bool Uniform(std::size_t index, std::size_t count) const
    {
        // Compares the pixels with themselves moved on by one: if each equals its neighbour, all
        // are equal. A count of 1 compares nothing and is true; a count of 0 would wrap round in
        // count - 1.
        const unsigned char* pixel = data + index * kRgbChannels;
        return std::memcmp(pixel, pixel + kRgbChannels, (count - 1) * kRgbChannels) == 0
            && (alpha == nullptr || std::memcmp(alpha + index, alpha + index + 1, count - 1) == 0);
    }

    void Write(std::size_t index, std::size_t count, std::uint32_t value) const
    {
        const unsigned char rgb[] = {RedOf(value), GreenOf(value), BlueOf(value)};
        unsigned char* pixel = data + index * kRgbChannels;
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(pixel + i * kRgbChannels, rgb, kRgbChannels);
        if (alpha != nullptr)
            std::memset(alpha + index, static_cast<int>(value >> 24), count);
    }

    unsigned char* data;
    unsigned char* alpha;
    std::size_t width;
    std::size_t bytes;
};

std::size_t RowStart(const c_PixelLayout& layout, const c_PixelRect& area, int y)
{
    return static_cast<std::size_t>(y) * layout.width + static_cast<std::size_t>(area.x);
}

// Collects runs of equal pixels; false once they would take more room than
// the raw pixels.
class c_RunWriter
{
public:
    c_RunWriter(std::vector<unsigned char>& out, std::size_t pixelBytes, std::size_t limit)
        : m_Out(out), m_PixelBytes(pixelBytes), m_Limit(limit)
    {
    }

    bool Add(std::uint32_t value, std::size_t count)
    {
        // A run is not split to fill it up: at 65530, another 32 equal pixels would pass 65535, so
        // the run is written out and a new one starts with 32. The count given must therefore fit
        // in two bytes by itself.
        if (m_Length > 0 && value == m_Value && m_Length + count <= kMaxRunLength)
        {
            m_Length += count;
            return true;
        }
        if (!Flush())
            return false;
        m_Value = value;
        m_Length = count;
        return true;
    }

    bool Flush()
    {
        if (m_Length == 0)
            return true;
        // Checked before anything is appended. For 32 x 32 pixels without alpha the limit is 3072
        // bytes, and at 5 bytes a run 614 runs fit (3070) but 615 do not.
        if (m_Out.size() + kRunCountBytes + m_PixelBytes > m_Limit)
            return false;
        // Low byte first, as Put reads it: a length of 300 becomes 44, 1. Without alpha only the
        // first five bytes are appended, which leaves out the last.
        const unsigned char run[] = {static_cast<unsigned char>(m_Length), static_cast<unsigned char>(m_Length >> 8),
                                     static_cast<unsigned char>(m_Value), static_cast<unsigned char>(m_Value >> 8),
                                     static_cast<unsigned char>(m_Value >> 16), static_cast<unsigned char>(m_Value >> 24)};
        m_Out.insert(m_Out.end(), run, run + kRunCountBytes + m_PixelBytes);
        m_Length = 0;
        return true;
    }

private:
    std::vector<unsigned char>& m_Out;
    std::size_t m_PixelBytes;
    std::size_t m_Limit;
    std::uint32_t m_Value = 0;
    std::size_t m_Length = 0;
};

// Most rows of a tile of a biome map are one colour: those are compared as
// a whole and make one run.
bool EncodeRuns(const c_PixelLayout& layout, const c_PixelRect& area, std::vector<unsigned char>& out)
{
    const std::size_t width = static_cast<std::size_t>(area.width);
    // Runs go on over the ends of rows, so a 32 x 32 area of one colour is a single run of 1024: 5
    // bytes in place of 3072.
    c_RunWriter runs(out, layout.bytes, width * area.height * layout.bytes);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        const std::size_t row = RowStart(layout, area, y);
        if (layout.Uniform(row, width))
        {
            if (!runs.Add(layout.Value(row), width))
                return false;
            continue;
        }
        for (std::size_t x = 0; x < width; ++x)
            if (!runs.Add(layout.Value(row + x), 1))
                return false;
    }
    // The last run is still held by the writer and may itself pass the limit.
    return runs.Flush();
}

// Each row is kept as its colour bytes followed by its alpha, if there is any. One function serves
// both directions, so that the order cannot differ between them.
void CopyRaw(const c_PixelLayout& layout, const c_PixelRect& area, unsigned char* raw, bool toImage)
{
    const std::size_t width = static_cast<std::size_t>(area.width);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        const std::size_t row = RowStart(layout, area, y);
        unsigned char* pixels = layout.data + row * kRgbChannels;
        if (toImage)
            std::memcpy(pixels, raw, width * kRgbChannels);
        else
            std::memcpy(raw, pixels, width * kRgbChannels);
        raw += width * kRgbChannels;
        if (layout.alpha == nullptr)
            continue;
        if (toImage)
            std::memcpy(layout.alpha + row, raw, width);
        else
            std::memcpy(raw, layout.alpha + row, width);
        raw += width;
    }
}
}

void c_TilePixels::Take(const wxImage& image, const c_PixelRect& area)
{
    const c_PixelLayout layout(image);
    // Reused, so that encoding a tile allocates only its own copy.
    thread_local std::vector<unsigned char> encoded;
    encoded.clear();
    m_AsRuns = EncodeRuns(layout, area, encoded);
    if (!m_AsRuns)
    {
        // Runs written before the limit was met may still be in the buffer; the raw rows overwrite
        // them all.
        encoded.resize(std::size_t(area.width) * area.height * layout.bytes);
        CopyRaw(layout, area, encoded.data(), false);
    }
    // An exact-size copy, so that Bytes tells the memory held.
    m_Data.assign(encoded.begin(), encoded.end());
}

void c_TilePixels::Put(wxImage& image, const c_PixelRect& area) const
{
    const c_PixelLayout layout(image);
    if (!m_AsRuns)
    {
        // The cast is only for the shared signature: with toImage true the kept bytes are read,
        // not written.
        CopyRaw(layout, area, const_cast<unsigned char*>(m_Data.data()), true);
        return;
    }
    const unsigned char* run = m_Data.data();
    const unsigned char* const end = run + m_Data.size();
    // Kept outside the row loop, because a run may go on into the next row.
    std::size_t left = 0;
    std::uint32_t value = 0;
    const std::size_t width = static_cast<std::size_t>(area.width);
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        const std::size_t row = RowStart(layout, area, y);
        for (std::size_t x = 0; x < width;)
        {
            if (left == 0)
            {
                // With no runs left, the remaining pixels of the image stay as they are.
                if (run >= end)
                    return;
                left = run[0] | (std::size_t(run[1]) << 8);
                value = PackedColour(run + 2) | (layout.bytes == 4 ? std::uint32_t(run[5]) << 24 : 0);
                run += kRunCountBytes + layout.bytes;
            }
            // A run of 40 in an area 32 wide fills the first row and leaves 8 for the second.
            const std::size_t count = std::min(left, width - x);
            layout.Write(row + x, count, value);
            x += count;
            left -= count;
        }
    }
}

void c_TilePixels::Swap(wxImage& image, const c_PixelRect& area)
{
    // The area must be taken before Put overwrites it, and the kept pixels replaced only after Put
    // has read them.
    c_TilePixels current;
    current.Take(image, area);
    Put(image, area);
    *this = std::move(current);
}
