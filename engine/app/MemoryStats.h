// engine::memory: what the process's heap is doing, for the debug overlay, the program's report
// and the benchmarks.
//
// Every program, test and benchmark links the counting allocator (engine/memory/): it counts each
// malloc, calloc, realloc and aligned allocation (operator new reaches malloc) and keeps the bytes
// in use and their peak. Without it linked, every figure reads 0.
//
// Ours or the driver's: an allocation counts as the driver's when it is made inside an SDL or GL
// call (the backend and the renderer hold a DriverCallScope around them) or on a thread that is
// not ours. The main thread is ours; another thread of our own says so with MarkThreadAsOurs().
//
// Threads: the counters are atomics; any thread may read them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::memory {

namespace detail {
// Depth of driver calls on this thread; and whether this thread is one of ours.
inline thread_local int t_driverCallDepth = 0;
inline thread_local bool t_ourThread = false;
}  // namespace detail

// Allocations made by our own code since the process started.
uint64_t OurAllocationCount();
// Allocations made inside SDL and GL calls or on threads that are not ours.
uint64_t DriverAllocationCount();
// Both together: every allocation since the process started.
uint64_t AllocationCount();
// Bytes allocated and not yet freed, and the most there ever were.
int64_t BytesInUse();
int64_t PeakBytesInUse();
// Whether an allocator that counts is linked and working in this process.
bool IsCounting();

// The process as the OS sees it: resident memory and all mapped address space, in bytes.
struct ProcessMemory {
  int64_t residentBytes = 0;
  int64_t mappedBytes = 0;
};
// Reads /proc/self/statm without allocating; zeros where it cannot be read.
ProcessMemory ReadProcessMemory();

// Marks the calling thread as one of ours, so its allocations count as ours.
void MarkThreadAsOurs();

// A tool for hunting allocations down: while on, every allocation our own code makes writes its
// call stack to stderr (raw addresses; addr2line turns them into lines). Slow; off by default.
void TraceOurAllocations(bool on);

// Held around a call into SDL or GL: allocations made meanwhile on this thread are the driver's.
class DriverCallScope {
 public:
  DriverCallScope() { ++detail::t_driverCallDepth; }
  ~DriverCallScope() { --detail::t_driverCallDepth; }
  DriverCallScope(const DriverCallScope&) = delete;
  DriverCallScope& operator=(const DriverCallScope&) = delete;
};

// Held inside a DriverCallScope around our own bookkeeping (a cache entry made on a GL object's
// first use), so that what it allocates still counts as ours.
class OurCodeScope {
 public:
  OurCodeScope() : _driverDepth(detail::t_driverCallDepth) { detail::t_driverCallDepth = 0; }
  ~OurCodeScope() { detail::t_driverCallDepth = _driverDepth; }
  OurCodeScope(const OurCodeScope&) = delete;
  OurCodeScope& operator=(const OurCodeScope&) = delete;

 private:
  int _driverDepth;
};

// For the counting allocator only: called on every allocation and release, from inside malloc.
namespace detail {
void NoteAllocation(std::size_t bytes);
void NoteRelease(std::size_t bytes);
void NoteCounting();
}  // namespace detail

}  // namespace engine::memory
