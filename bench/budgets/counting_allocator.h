// Counts the heap allocations of this program: every operator new and every
// C allocation, the libraries' beneath the engine included.
#pragma once

#include <cstdint>

namespace budgets {
uint64_t AllocationCount();
// Traces every allocation from now on as made in `frame`; -1 stops.
void TraceAllocations(int frame);
}
