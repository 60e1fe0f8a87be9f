#pragma once

#include <cstddef>
#include <functional>

// Pixel work over a whole map, done by pages of 2^20 pixels on two cores.
constexpr std::size_t kWorkPagePixels = std::size_t(1) << 20;

// Runs work(page) for pages 0 to count - 1: the first half on the calling
// thread, the second on a helper thread when split is set and the system
// has one to spare. After each of its own pages the calling thread calls
// afterOwnPage with the number of pages both have finished, so that
// progress can be shown from the calling thread.
void ForEachPage(std::size_t count, bool split, const std::function<void(std::size_t page)>& work,
                 const std::function<void(std::size_t finished)>& afterOwnPage);
