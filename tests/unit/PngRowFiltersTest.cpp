#include "png/PngRowFilters.h"

#include "PngFileBuilder.h"

#include <gtest/gtest.h>

// Two rows filtered from the definitions come back to the pixels they were
// made from, for every pixel size, with or without a row above, written to
// a buffer of their own, over the filtered row itself or a few bytes before
// it (as rows are closed up in place).
TEST(PngRowFilters, UndoEachFilterAsDefinedWhereverTheResultGoes)
{
    constexpr std::size_t kPixels = 23;
    for (const int bytesPerPixel : {1, 2, 3, 4, 6, 8})
        for (int filter = 0; filter <= 4; ++filter)
            for (const char* place : {"a buffer of its own", "the filtered row", "5 bytes before the row"})
            {
                SCOPED_TRACE(testing::Message() << bytesPerPixel << " bytes a pixel, filter " << filter
                                                << ", the result over " << place);
                const std::size_t rowBytes = kPixels * bytesPerPixel;
                const std::size_t shift = place[0] == '5' ? 5 : 0;
                const std::vector<unsigned char> pixels = TrickyBytes(2 * rowBytes, bytesPerPixel * 10 + filter);
                const std::string stored = FilteredRows(pixels, rowBytes, bytesPerPixel, {filter});
                for (std::size_t y = 0; y < 2; ++y)
                {
                    std::vector<unsigned char> buffer(shift + rowBytes);
                    unsigned char* filtered = buffer.data() + shift;
                    std::memcpy(filtered, stored.data() + y * (rowBytes + 1) + 1, rowBytes);
                    std::vector<unsigned char> own(rowBytes);
                    unsigned char* out = place[0] == 'a' ? own.data() : buffer.data();
                    ASSERT_TRUE(UnfilterPngRow(static_cast<unsigned char>(filter), filtered,
                                               y > 0 ? pixels.data() : nullptr, out, rowBytes, bytesPerPixel));
                    EXPECT_TRUE(std::equal(out, out + rowBytes, pixels.begin() + y * rowBytes)) << "row " << y;
                }
            }
    unsigned char row[3] = {1, 2, 3};
    EXPECT_FALSE(UnfilterPngRow(5, row, nullptr, row, 3, 3));
    EXPECT_EQ(row[2], 3);
}
