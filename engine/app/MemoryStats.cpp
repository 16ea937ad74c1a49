#include "engine/app/MemoryStats.h"

#include <fcntl.h>
#include <unistd.h>
// Stacks of traced allocations need the C library's unwinder; the browser's has none, so there
// tracing says once that it cannot write stacks.
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define SNOWLARK_HAS_BACKTRACE 1
#else
#define SNOWLARK_HAS_BACKTRACE 0
#endif

#include <atomic>
#include <charconv>

namespace engine::memory {

namespace {
// Constant-initialised, so they work for allocations made before any constructor has run.
std::atomic<uint64_t> g_ourAllocations{0};
std::atomic<uint64_t> g_driverAllocations{0};
std::atomic<int64_t> g_bytesInUse{0};
std::atomic<int64_t> g_peakBytes{0};
std::atomic<bool> g_counting{false};
std::atomic<bool> g_tracing{false};
// Set while this thread writes a stack, so that what the unwinder allocates is not traced too.
thread_local bool t_writingTrace = false;

void WriteStack() {
  t_writingTrace = true;
  static const char heading[] = "our allocation, from:\n";
  if (::write(STDERR_FILENO, heading, sizeof heading - 1) < 0) {
  }
#if SNOWLARK_HAS_BACKTRACE
  void* frames[48];
  const int depth = ::backtrace(frames, 48);
  ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
#endif
  t_writingTrace = false;
}
}  // namespace

void TraceOurAllocations(bool on) {
  if (on && !g_tracing.load(std::memory_order_relaxed)) {
#if SNOWLARK_HAS_BACKTRACE
    // The unwinder loads its library on first use: done here, not inside an allocation.
    void* frame[1];
    t_writingTrace = true;
    ::backtrace(frame, 1);
    t_writingTrace = false;
#else
    static const char note[] = "allocation tracing: this platform cannot write stacks; only the count is traced\n";
    if (::write(STDERR_FILENO, note, sizeof note - 1) < 0) {
    }
#endif
  }
  g_tracing.store(on, std::memory_order_relaxed);
}

uint64_t OurAllocationCount() { return g_ourAllocations.load(std::memory_order_relaxed); }
uint64_t DriverAllocationCount() { return g_driverAllocations.load(std::memory_order_relaxed); }
uint64_t AllocationCount() { return OurAllocationCount() + DriverAllocationCount(); }
int64_t BytesInUse() { return g_bytesInUse.load(std::memory_order_relaxed); }
int64_t PeakBytesInUse() { return g_peakBytes.load(std::memory_order_relaxed); }
bool IsCounting() { return g_counting.load(std::memory_order_relaxed); }

void MarkThreadAsOurs() { detail::t_ourThread = true; }

ProcessMemory ReadProcessMemory() {
  ProcessMemory result;
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return result;
  char buffer[128];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return result;
  // "size resident shared text lib data dt", in pages.
  const char* p = buffer;
  const char* end = buffer + n;
  int64_t pages[2] = {0, 0};
  for (int64_t& value : pages) {
    while (p < end && *p == ' ') ++p;
    const auto parsed = std::from_chars(p, end, value);
    if (parsed.ec != std::errc()) return result;
    p = parsed.ptr;
  }
  const int64_t pageSize = ::sysconf(_SC_PAGESIZE);
  result.mappedBytes = pages[0] * pageSize;
  result.residentBytes = pages[1] * pageSize;
  return result;
}

namespace detail {

void NoteAllocation(std::size_t bytes) {
  if (t_driverCallDepth > 0 || !t_ourThread)
    g_driverAllocations.fetch_add(1, std::memory_order_relaxed);
  else {
    g_ourAllocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed) && !t_writingTrace) WriteStack();
  }
  const int64_t now = g_bytesInUse.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed) + static_cast<int64_t>(bytes);
  int64_t peak = g_peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void NoteRelease(std::size_t bytes) { g_bytesInUse.fetch_sub(static_cast<int64_t>(bytes), std::memory_order_relaxed); }

void NoteCounting() { g_counting.store(true, std::memory_order_relaxed); }

}  // namespace detail

}  // namespace engine::memory
