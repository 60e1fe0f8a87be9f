// The worst map for the region count: specks of 3 x 3 pixels in the five
// built-in colours and black, some tens of millions of regions on 16K.
#include "bench/Measure.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace
{
const unsigned char kColours[6][3] = {{0, 64, 0}, {255, 228, 119}, {255, 168, 0}, {255, 255, 255}, {186, 0, 255},
                                      {0, 0, 0}};

unsigned ColourOf(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t hash = (x / 3) * 2654435761u ^ (y / 3) * 40503u;
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    return (hash >> 15) % 6;
}
}

// Written at zlib level 1: the map is for reading back, and level 9 on
// noise takes minutes.
int MakeSpeckledMapCommand(int side, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 1;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(std::size_t(side) * 3);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            const unsigned char* colour = kColours[ColourOf(x, y)];
            std::copy(colour, colour + 3, row.begin() + std::size_t(x) * 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 ? 0 : 1;
}
