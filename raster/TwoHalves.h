#pragma once

#include <cstddef>
#include <functional>

// Runs work(part, begin, end) over [0, count): the first half (part 0) on the
// calling thread and the second (part 1) on a helper thread at the same time.
// Below minimumToSplit, or when the system has no thread to spare, the
// calling thread does it all as part 0.
void RunInTwoHalves(std::size_t count, std::size_t minimumToSplit,
                    const std::function<void(int part, std::size_t begin, std::size_t end)>& work);
