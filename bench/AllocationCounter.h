// Counts heap allocations made by the benchmark process (the global operator new is replaced
// in AllocationCounter.cpp).
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
