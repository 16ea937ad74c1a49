// Counts heap allocations made by the benchmark process (the global operator new is replaced
// in AllocationCounter.cpp): the program reports it, the benchmarks check it.
#pragma once

#include <cstdint>

namespace counting {
uint64_t AllocationCount();
}
