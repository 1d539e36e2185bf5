// Counts the heap allocations of this program (every operator new).
#pragma once

#include <cstdint>

namespace budgets {
uint64_t AllocationCount();
}
