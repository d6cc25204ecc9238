// The benchmarks' clock: the best of a few runs, so that a stray pause of
// Wine or the machine does not count.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench {

template <class F>
double best_ms(F&& f, int runs = 5) {
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace bench
