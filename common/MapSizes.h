#pragma once

#include <cstdint>
#include <string>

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

// The log lines of Load Existing PNG File's size check, which the map check
// repeats.
inline std::string MapSizeLine(std::uint64_t width, std::uint64_t height)
{
    return "X Size : " + std::to_string(width) + " \t Y Size : " + std::to_string(height) + "\n";
}
constexpr const char* kWrongMapSizeText = "Wrong Image Size : WILL NOT LOAD";
