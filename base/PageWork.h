#pragma once

#include <cstddef>
#include <functional>

// Pixel work over a whole map, done by pages of 2^20 pixels on two cores.
constexpr std::size_t kWorkPagePixels = std::size_t(1) << 20;

constexpr std::size_t WorkPageCount(std::size_t pixels)
{
    return (pixels + kWorkPagePixels - 1) / kWorkPagePixels;
}

// Runs work(page, begin, end) for each page of a map of the given number of
// pixels, begin and end being the page's first and past-the-end pixel: the
// first half of the pages on the calling thread, the second on a helper
// thread when the map is big enough to pay for it and the system has one to
// spare. After each of its own pages the calling thread calls afterOwnPage
// with the number of pages both have finished, so that progress can be shown
// from the calling thread.
void ForEachPage(std::size_t pixels,
                 const std::function<void(std::size_t page, std::size_t begin, std::size_t end)>& work,
                 const std::function<void(std::size_t finished)>& afterOwnPage);
