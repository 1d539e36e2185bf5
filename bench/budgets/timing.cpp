/*
 * Times batches of calls and returns the fastest batch's average, so a batch disturbed by other
 * work is ignored; 10 calls in 2 ms give 0.0002 s.
 */
#include <algorithm>
#include <chrono>
#include <limits>

#include "bench/budgets/budget.h"

namespace budgets {

double SecondsPerCall(const std::function<void()>& work, int calls, int repeats) {
  double best = std::numeric_limits<double>::infinity();
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
  }
  return best;
}

}  // namespace budgets
