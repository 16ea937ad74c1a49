// The counting allocator: every program, test and benchmark links this file, so that the
// figures of engine/app/MemoryStats.h are real.
//
// Plain builds replace the C allocator's entry points (malloc, free, calloc, realloc and the
// aligned ones) and forward them to glibc's own (__libc_malloc and friends). Shared libraries
// (SDL, Mesa, libstdc++'s operator new) resolve malloc to the program's, so they are counted too.
//
// Sanitizer builds (AddressSanitizer, ThreadSanitizer) keep the sanitizer's allocator, which
// must see every block: there the counts come from the sanitizer's allocation hooks instead,
// which see the same calls (operator new included).
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "engine/app/MemoryStats.h"

namespace memory = engine::memory;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SNOWLARK_SANITIZER_ALLOCATOR 1
#endif

#ifdef SNOWLARK_SANITIZER_ALLOCATOR

// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                              void (*freeHook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

void OnSanitizerMalloc(const volatile void*, std::size_t size) { memory::detail::NoteAllocation(size); }

void OnSanitizerFree(const volatile void* p) {
  // Called before the block is released, so its size can still be asked.
  memory::detail::NoteRelease(__sanitizer_get_allocated_size(p));
}

struct InstallHooks {
  InstallHooks() {
    memory::MarkThreadAsOurs();
    if (__sanitizer_install_malloc_and_free_hooks(OnSanitizerMalloc, OnSanitizerFree)) memory::detail::NoteCounting();
  }
} g_installHooks;

}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* p);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

void* Noted(void* p) {
  if (p) memory::detail::NoteAllocation(malloc_usable_size(p));
  return p;
}

bool ValidAlignment(std::size_t alignment) { return alignment != 0 && (alignment & (alignment - 1)) == 0; }

struct MarkMainThread {
  MarkMainThread() {
    memory::MarkThreadAsOurs();
    memory::detail::NoteCounting();
  }
} g_markMainThread;

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Noted(__libc_malloc(size)); }

void free(void* p) {
  if (!p) return;
  memory::detail::NoteRelease(malloc_usable_size(p));
  __libc_free(p);
}

void* calloc(std::size_t count, std::size_t size) { return Noted(__libc_calloc(count, size)); }

void* realloc(void* p, std::size_t size) {
  const std::size_t before = p ? malloc_usable_size(p) : 0;
  void* q = __libc_realloc(p, size);
  if (!q) {
    // realloc(p, 0) frees p; any other failure leaves p as it was.
    if (p && size == 0) memory::detail::NoteRelease(before);
    return nullptr;
  }
  if (p) memory::detail::NoteRelease(before);
  return Noted(q);
}

void* memalign(std::size_t alignment, std::size_t size) { return Noted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  if (!ValidAlignment(alignment)) {
    errno = EINVAL;
    return nullptr;
  }
  return Noted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (!ValidAlignment(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* p = Noted(__libc_memalign(alignment, size));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t size) { return Noted(__libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size)); }

void* pvalloc(std::size_t size) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return Noted(__libc_memalign(page, (size + page - 1) / page * page));
}

}  // extern "C"

#endif
