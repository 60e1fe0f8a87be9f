#pragma once

#include <cstddef>
#include <functional>

// Below this many pixels of plain pixel work a second thread costs more than
// it saves.
constexpr std::size_t kSplitThresholdPixels = std::size_t(1) << 22;

// Runs work(part, begin, end) over [0, count). When split is set and there
// are at least two items, the first half (part 0) runs on the calling thread
// and the second (part 1) on a helper thread at the same time; otherwise, or
// when the system has no thread to spare, the calling thread does it all as
// part 0.
void RunInTwoHalves(std::size_t count, bool split,
                    const std::function<void(int part, std::size_t begin, std::size_t end)>& work);
