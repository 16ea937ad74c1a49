// The browser build's counting allocator: the module's own operator new and delete, counted
// for the report (engine/memory/ replaces glibc's malloc, which the browser does not have).
// Everything the page runs is ours: one thread, and the GL driver lives outside the module.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "engine/app/MemoryStats.h"

namespace memory = engine::memory;

namespace {

void* Allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  memory::detail::NoteAllocation(malloc_usable_size(p));
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const std::size_t a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a + (size ? 0 : a));
  if (!p) throw std::bad_alloc();
  memory::detail::NoteAllocation(malloc_usable_size(p));
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  memory::detail::NoteRelease(malloc_usable_size(p));
  std::free(p);
}

struct MarkCounting {
  MarkCounting() {
    memory::MarkThreadAsOurs();
    memory::detail::NoteCounting();
  }
} g_markCounting;

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
