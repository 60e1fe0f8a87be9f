#pragma once

// The 4K map files that several command-line tests only read, each made
// once per process.
#include "png/PngCodec.h"
#include "support/TempDir.h"
#include "unit/MapCheckFixture.h"
#include "unit/PngFileBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

// A map's file as the program writes it; empty when it cannot be written.
inline std::string MapFileBytes(const wxImage& image)
{
    const TempDir dir;
    std::string error;
    if (!EncodePng(image, dir.File("map.png"), error))
    {
        ADD_FAILURE() << error;
        return {};
    }
    return ReadWholeFile(dir.File("map.png"));
}

// A 4K map of Forest alone. Its file is made once for all the tests that
// only read it.
inline void WriteCleanMap(const TempDir& dir)
{
    static const std::string bytes = [] {
        wxImage forest(4096, 4096, false);
        forest.SetRGB(wxRect(0, 0, 4096, 4096), RedOf(kForest), GreenOf(kForest), BlueOf(kForest));
        return MapFileBytes(forest);
    }();
    WriteWholeFile(dir.File("clean.png"), bytes);
}

// A 4K map's file with top's rows first and Forest below, the rows
// unfiltered and deflated at level 1 a row at a time: the program's own
// writer deflates noise at level 9, which is slow.
inline std::string QuickMapFileBytes(const c_TestMap& top)
{
    constexpr std::uint32_t side = 4096;
    std::vector<unsigned char> row(1 + 3 * side);
    std::vector<unsigned char> packed(deflateBound(nullptr, row.size()) + 64);
    std::string stream;
    z_stream zlib{};
    deflateInit(&zlib, 1);
    for (std::uint32_t y = 0; y < side; ++y)
    {
        for (std::uint32_t x = 0; x < side; ++x)
        {
            const std::uint32_t colour = y < top.height ? top.At(x, y) : kForest;
            row[1 + 3 * x] = RedOf(colour);
            row[2 + 3 * x] = GreenOf(colour);
            row[3 + 3 * x] = BlueOf(colour);
        }
        zlib.next_in = row.data();
        zlib.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 < side ? Z_NO_FLUSH : Z_FINISH;
        do
        {
            zlib.next_out = packed.data();
            zlib.avail_out = static_cast<uInt>(packed.size());
            deflate(&zlib, flush);
            stream.append(reinterpret_cast<const char*>(packed.data()), packed.size() - zlib.avail_out);
        } while (zlib.avail_out == 0 || (flush == Z_FINISH && zlib.avail_in > 0));
    }
    deflateEnd(&zlib);
    return kPngSignature + PngHeaderChunk(side, side, 8, 2) + PngChunk("IDAT", stream) + PngChunk("IEND", "");
}

// Noise across the top rows, so that each mask is tens of KiB: its file,
// made once for the tests that read it, and its off-palette pixels (the
// rows below are Forest).
struct c_NoisyMap
{
    c_NoisyMap()
    {
        const c_TestMap top = SpeckledMap(4096, 40, 0, 0, 4096, 40, 7);
        file = QuickMapFileBytes(top);
        for (std::size_t i = top.pixels.size(); i-- > 0;)
            if (top.pixels[i] == kOffPalette)
            {
                ++offPalette;
                firstOffPalette = i;
            }
    }

    std::string file;
    std::uint64_t offPalette = 0;
    std::size_t firstOffPalette = 0;
};

inline const c_NoisyMap& NoisyMap()
{
    static const c_NoisyMap map;
    return map;
}
