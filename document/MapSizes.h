#pragma once

#include <cstdint>

// Biome maps are squares of 4096 + 2048 * k pixels a side, k = 0 to 6.
constexpr std::uint32_t kSmallestMapSide = 4096;
constexpr std::uint32_t kLargestMapSide = 16384;
constexpr std::uint32_t kMapSideStep = 2048;

constexpr bool IsStandardMapSide(std::uint64_t side)
{
    return side >= kSmallestMapSide && side <= kLargestMapSide
        && (side - kSmallestMapSide) % kMapSideStep == 0;
}

constexpr bool IsStandardMapSize(std::uint64_t width, std::uint64_t height)
{
    return width == height && IsStandardMapSide(width);
}
