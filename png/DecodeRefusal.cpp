/*
 * Decides from sizes alone whether an image should be decoded, and words the reason when it should
 * not. An empty string means no objection; otherwise the text describes the first check that
 * failed.
 */
#include "png/DecodeRefusal.h"

#include <unistd.h>

namespace
{
constexpr std::uint32_t kLargestDecodedSide = 65536;
// Deflate packs at most 258 bytes into one 2-bit match, so a real PNG is
// never smaller than its pixel bytes divided by 1032.
constexpr std::uint64_t kMostPixelBytesPerFileByte = 1100;

std::uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When the system cannot tell its memory size, the largest value keeps the memory check from
    // refusing anything.
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}

std::string SizeText(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}
}

std::string DecodeRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t filePixelBytes,
                          int decodedChannels, std::uint64_t fileBytes)
{
    if (width == 0 || height == 0 || width > kLargestDecodedSide || height > kLargestDecodedSide)
        return "its header gives a size of " + SizeText(width, height) + " pixels, beyond "
            + std::to_string(kLargestDecodedSide) + " pixels a side";
    // Dividing avoids an overflow that multiplying the file size could cause. At 3,000,000 pixel
    // bytes the quotient is 2727, so a file of 2000 bytes is refused.
    if (filePixelBytes / kMostPixelBytesPerFileByte > fileBytes)
        return "the file is too short to hold the " + SizeText(width, height) + " pixels its header gives";
    // The side limit checked above keeps width * height within 2^32, so the product has ample room
    // in 64 bits.
    const std::uint64_t imageBytes = width * height * decodedChannels;
    if (imageBytes > PhysicalMemoryBytes())
        return "the " + SizeText(width, height) + " pixels need " + std::to_string(imageBytes >> 20)
            + " MiB of memory, more than this computer has";
    return {};
}

std::string ChangedSizeRefusal(const wxSize& expected, std::uint32_t width, std::uint32_t height)
{
    // An expected size of 0 x 0 means there is nothing to compare with.
    if (expected == wxSize(0, 0) || expected == wxSize(static_cast<int>(width), static_cast<int>(height)))
        return {};
    return "the file changed while it was being opened: it now holds " + SizeText(width, height) + " pixels";
}

std::string OutOfMemoryRefusal(std::uint64_t width, std::uint64_t height)
{
    return "there is not enough memory for its " + SizeText(width, height) + " pixels";
}
