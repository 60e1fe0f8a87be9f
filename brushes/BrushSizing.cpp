/*
 * Draws round and square brushes and resizes existing ones. A brush with a known form is drawn
 * anew at the new size, so its edge stays exact; a picked one has its pixels or points scaled by
 * the ratio of the wanted size to its measured size. For pictures that size is the extent of the
 * white pixels, not of the picture.
 */
#include "brushes/BrushSizing.h"

#include <algorithm>
#include <cmath>

namespace
{
c_PaintBrush SolidBrush(int size, c_BrushForm form)
{
    size = std::clamp(size, kSmallestBrushSize, kLargestBrushSize);
    wxImage image(size, size, true);
    const double radius = size / 2.0;
    unsigned char* data = image.GetData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Measured from pixel centres. By this formula size 3 still fills its corners (2 <=
            // 2.25), while size 4 loses them (4.5 > 4).
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            if (form == c_BrushForm::Square || dx * dx + dy * dy <= radius * radius)
                std::fill_n(data + (std::size_t(y) * size + x) * 3, 3, 255);
        }
    c_PaintBrush brush;
    brush.description = wxString::Format("%s %d px", form == c_BrushForm::Round ? "Round" : "Square", size);
    brush.type = BRUSH_TYPE_IMAGE;
    brush.imageSizeX = brush.imageSizeY = static_cast<std::uint32_t>(size);
    brush.hotspotX = brush.hotspotY = static_cast<std::uint32_t>(size / 2);
    brush.image = image;
    brush.form = form;
    return brush;
}

// The larger side of the box holding the picture's pure white pixels, which
// are what the brush paints.
int PaintedExtentOf(const wxImage& image)
{
    if (!image.IsOk())
        return kSmallestBrushSize;
    // These starting values let the first white pixel set all four sides; right stays -1 if there
    // is none.
    int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
    const unsigned char* data = image.GetData();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const unsigned char* pixel = data + (std::size_t(y) * image.GetWidth() + x) * 3;
            if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // A 64 x 64 picture that is white from 24 to 63 measures 40.
    return right < 0 ? kSmallestBrushSize : std::max(right - left + 1, bottom - top + 1);
}

// Each new pixel takes the old pixel under its centre, so a run of n
// pixels becomes round(n * factor) ones wherever it lies.
wxImage NearestScaled(const wxImage& image, int width, int height, double factor)
{
    wxImage scaled(width, height, false);
    const auto source = [factor](int to, int limit) {
        // The limit matters when the side was rounded up: 5 pixels at factor 0.5 become 3, and the
        // third would read pixel 5, past the last one, 4.
        return std::min(limit - 1, static_cast<int>(std::floor((to + 0.5) / factor)));
    };
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = image.GetData() + std::size_t(source(y, image.GetHeight())) * image.GetWidth() * 3;
        unsigned char* out = scaled.GetData() + std::size_t(y) * width * 3;
        // Whole pixels are copied without blending, so white stays exactly 255, the only value
        // PaintedExtentOf counts.
        for (int x = 0; x < width; ++x)
            std::copy_n(row + std::size_t(source(x, image.GetWidth())) * 3, 3, out + std::size_t(x) * 3);
    }
    return scaled;
}

std::uint32_t Scaled(std::uint32_t value, double factor)
{
    return static_cast<std::uint32_t>(std::lround(value * factor));
}
}

c_PaintBrush MakeRoundBrush(int size)
{
    return SolidBrush(size, c_BrushForm::Round);
}

c_PaintBrush MakeSquareBrush(int size)
{
    return SolidBrush(size, c_BrushForm::Square);
}

int BrushSizeOf(const c_PaintBrush& brush)
{
    if (brush.type == BRUSH_TYPE_POINTS)
    {
        int extent = 0;
        // The distance is taken from the origin on either side, so a point at -7 counts as 8.
        for (const c_BrushPoint& point : brush.points)
            extent = std::max({extent, std::abs(point.x) + 1, std::abs(point.y) + 1});
        return std::clamp(std::max<int>({extent, int(brush.imageSizeX), int(brush.imageSizeY)}), kSmallestBrushSize,
                          kLargestBrushSize);
    }
    return std::clamp(PaintedExtentOf(brush.image), kSmallestBrushSize, kLargestBrushSize);
}

int LargerBrushSize(int size)
{
    // Adding one keeps small sizes moving: 2 * 1.25 rounds to 3, but 1 * 1.25 rounds back to 1.
    return std::clamp(std::max(size + 1, int(std::lround(size * 1.25))), kSmallestBrushSize, kLargestBrushSize);
}

int SmallerBrushSize(int size)
{
    // Likewise 2 / 1.25 rounds back to 2, so the subtraction takes it to 1, if the limits allow.
    return std::clamp(std::min(size - 1, int(std::lround(size / 1.25))), kSmallestBrushSize, kLargestBrushSize);
}

c_PaintBrush ResizedBrush(const c_PaintBrush& brush, int size)
{
    if (brush.form != c_BrushForm::Picked)
        return SolidBrush(size, brush.form);
    // With 40 painted pixels in a 64-pixel picture, size 60 gives 1.5: the picture becomes 96 wide
    // and a hotspot at 32 moves to 48.
    const double factor = double(size) / BrushSizeOf(brush);
    c_PaintBrush resized = brush;
    if (brush.type == BRUSH_TYPE_POINTS)
    {
        // Points that round to the same place all stay: at factor 0.5, both 1 and 2 become 1.
        for (c_BrushPoint& point : resized.points)
        {
            point.x = static_cast<std::int32_t>(std::lround(point.x * factor));
            point.y = static_cast<std::int32_t>(std::lround(point.y * factor));
        }
    }
    else if (brush.image.IsOk())
    {
        const int width = std::max(1, int(std::lround(brush.image.GetWidth() * factor)));
        const int height = std::max(1, int(std::lround(brush.image.GetHeight() * factor)));
        resized.image = NearestScaled(brush.image, width, height, factor);
    }
    resized.imageSizeX = Scaled(brush.imageSizeX, factor);
    resized.imageSizeY = Scaled(brush.imageSizeY, factor);
    resized.hotspotX = Scaled(brush.hotspotX, factor);
    resized.hotspotY = Scaled(brush.hotspotY, factor);
    return resized;
}
