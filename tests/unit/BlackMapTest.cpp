/*
 * Checks the size, missing alpha and blackness of a new 4096-pixel square map.
 */
#include "raster/BlackMap.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CreateBlackMap, IsAllBlackWithoutAlpha)
{
    const wxImage map = CreateBlackMap(4096);
    ASSERT_TRUE(map.IsOk());
    EXPECT_EQ(map.GetSize(), wxSize(4096, 4096));
    EXPECT_FALSE(map.HasAlpha());
    const unsigned char* data = map.GetData();
    const std::size_t bytes = std::size_t(4096) * 4096 * 3;
    // Comparing the buffer with itself shifted by one byte shows all bytes equal, so a zero first
    // byte settles the rest.
    EXPECT_TRUE(data[0] == 0 && std::memcmp(data, data + 1, bytes - 1) == 0);
}
