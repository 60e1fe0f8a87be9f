#include "document/TilePixels.h"

#include "raster/RgbPixel.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr std::size_t kMaxRunLength = 0xFFFF;
constexpr std::size_t kRunCountBytes = 2;

// One pixel of the image as the bytes a tile keeps: red, green, blue and,
// when the image has it, alpha.
struct c_PixelLayout
{
    explicit c_PixelLayout(const wxImage& image)
        : data(image.GetData()), alpha(image.HasAlpha() ? image.GetAlpha() : nullptr),
          width(static_cast<std::size_t>(image.GetWidth())), bytes(alpha != nullptr ? 4 : 3)
    {
    }

    void Read(std::size_t index, unsigned char* out) const
    {
        std::memcpy(out, data + index * kRgbChannels, kRgbChannels);
        if (alpha != nullptr)
            out[3] = alpha[index];
    }

    void Write(std::size_t index, const unsigned char* in) const
    {
        std::memcpy(data + index * kRgbChannels, in, kRgbChannels);
        if (alpha != nullptr)
            alpha[index] = in[3];
    }

    unsigned char* data;
    unsigned char* alpha;
    std::size_t width;
    std::size_t bytes;
};

// Calls visit(index) for every pixel of the area, row by row.
template <class Visit>
void ForEachPixel(const c_PixelLayout& layout, const c_PixelRect& area, Visit&& visit)
{
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        const std::size_t row = static_cast<std::size_t>(y) * layout.width;
        for (int x = area.x; x < area.x + area.width; ++x)
            visit(row + static_cast<std::size_t>(x));
    }
}

void AppendRun(std::vector<unsigned char>& out, std::size_t length, const unsigned char* pixel, std::size_t bytes)
{
    out.push_back(static_cast<unsigned char>(length & 0xFF));
    out.push_back(static_cast<unsigned char>(length >> 8));
    out.insert(out.end(), pixel, pixel + bytes);
}

// False when the runs would take more room than the raw pixels.
bool EncodeRuns(const c_PixelLayout& layout, const c_PixelRect& area, std::vector<unsigned char>& out)
{
    const std::size_t rawBytes = std::size_t(area.width) * area.height * layout.bytes;
    unsigned char run[4] = {};
    unsigned char pixel[4] = {};
    std::size_t length = 0;
    bool fits = true;
    ForEachPixel(layout, area, [&](std::size_t index) {
        if (!fits)
            return;
        layout.Read(index, pixel);
        if (length > 0 && length < kMaxRunLength && std::memcmp(pixel, run, layout.bytes) == 0)
        {
            ++length;
            return;
        }
        if (length > 0)
            AppendRun(out, length, run, layout.bytes);
        std::memcpy(run, pixel, layout.bytes);
        length = 1;
        fits = out.size() + kRunCountBytes + layout.bytes <= rawBytes;
    });
    if (fits && length > 0)
        AppendRun(out, length, run, layout.bytes);
    return fits;
}
}

void c_TilePixels::Take(const wxImage& image, const c_PixelRect& area)
{
    const c_PixelLayout layout(image);
    std::vector<unsigned char> encoded;
    m_AsRuns = EncodeRuns(layout, area, encoded);
    if (!m_AsRuns)
    {
        encoded.resize(std::size_t(area.width) * area.height * layout.bytes);
        unsigned char* out = encoded.data();
        ForEachPixel(layout, area, [&](std::size_t index) {
            layout.Read(index, out);
            out += layout.bytes;
        });
    }
    // An exact-size copy, so that Bytes tells the memory held.
    m_Data.assign(encoded.begin(), encoded.end());
    m_Data.shrink_to_fit();
}

void c_TilePixels::Put(wxImage& image, const c_PixelRect& area) const
{
    const c_PixelLayout layout(image);
    const unsigned char* in = m_Data.data();
    const unsigned char* const end = in + m_Data.size();
    std::size_t left = 0;
    ForEachPixel(layout, area, [&](std::size_t index) {
        if (!m_AsRuns)
        {
            layout.Write(index, in);
            in += layout.bytes;
            return;
        }
        if (left == 0 && in < end)
        {
            left = in[0] | (std::size_t(in[1]) << 8);
            in += kRunCountBytes + layout.bytes;
        }
        layout.Write(index, in - layout.bytes);
        --left;
    });
}

void c_TilePixels::Swap(wxImage& image, const c_PixelRect& area)
{
    c_TilePixels current;
    current.Take(image, area);
    Put(image, area);
    *this = std::move(current);
}
