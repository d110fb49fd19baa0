// The counting allocator: replaces the global operator new and delete and backs the physics
// library's block recycler with the same counters, so heapStats() sees our whole heap apart from
// the graphics driver's and SQLite's (which keeps its own figures). Linked into the executable
// and the benchmarks only (CMake keeps it out of the engine library), so the tests run on the
// standard allocator. Sanitizer builds keep their own allocator and count nothing.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REDOUBT_NO_COUNTING_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define REDOUBT_NO_COUNTING_HEAP 1
#endif

#ifndef REDOUBT_NO_COUNTING_HEAP

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/heap_stats.h"
#include "engine/physics/physics_allocator.h"

#if __has_include(<execinfo.h>) && !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#define REDOUBT_ALLOC_BACKTRACE 1
#endif

namespace {

// Each block carries its size just in front of the pointer handed out; the header is one
// max_align_t (or the requested alignment, if larger) so the pointer keeps its alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

size_t& sizeSlot(void* user) { return *(static_cast<size_t*>(user) - 1); }

#ifdef REDOUBT_ALLOC_BACKTRACE
std::atomic<long> gTraceBudget{-1};  // -1: not read from the environment yet
thread_local bool tInTrace = false;

void traceAllocation(size_t size) {
  if (tInTrace) return;
  long budget = gTraceBudget.load(std::memory_order_relaxed);
  if (budget < 0) {
    const char* env = std::getenv("REDOUBT_ALLOC_TRACE");
    budget = env ? std::strtol(env, nullptr, 10) : 0;
    gTraceBudget.store(budget < 0 ? 0 : budget, std::memory_order_relaxed);
  }
  if (budget <= 0 || gTraceBudget.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  tInTrace = true;  // backtrace() may allocate the first time it runs
  void* frames[40];
  const int n = backtrace(frames, 40);
  char line[64];
  int len = 0;
  const char* head = "allocation of ";
  while (head[len]) line[len] = head[len], ++len;
  char digits[24];
  int d = 0;
  do digits[d++] = static_cast<char>('0' + size % 10), size /= 10;
  while (size && d < 24);
  while (d) line[len++] = digits[--d];
  line[len++] = ' ';
  line[len++] = 'B';
  line[len++] = '\n';
  (void)!write(2, line, static_cast<size_t>(len));
  backtrace_symbols_fd(frames, n, 2);
  tInTrace = false;
}
#endif

void* allocate(size_t size, size_t align, bool nothrow) {
  const size_t header = align > kHeader ? align : kHeader;
  void* base = align > kHeader ? std::aligned_alloc(align, (header + size + align - 1) / align * align)
                               : std::malloc(header + size);
  if (!base) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  void* user = static_cast<char*>(base) + header;
  sizeSlot(user) = size;
  engine::noteAllocation(size);
#ifdef REDOUBT_ALLOC_BACKTRACE
  if (engine::allocationTraceOn()) traceAllocation(size);
#endif
  return user;
}

void release(void* user, size_t align) {
  if (!user) return;
  engine::noteRelease(sizeSlot(user));
  std::free(static_cast<char*>(user) - (align > kHeader ? align : kHeader));
}

void* physicsAllocate(size_t size) { return allocate(size, 0, true); }
void physicsRelease(void* p) { release(p, 0); }

// Before any other static object, so no physics block is made by one allocator and freed by the other.
struct InstallCounting {
  InstallCounting() {
    engine::installPhysicsAllocator({physicsAllocate, physicsRelease});
    engine::noteHeapCounted();
  }
};
__attribute__((init_priority(101))) InstallCounting gInstallCounting;

}  // namespace

void* operator new(size_t n) { return allocate(n, 0, false); }
void* operator new[](size_t n) { return allocate(n, 0, false); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new(size_t n, std::align_val_t a) { return allocate(n, static_cast<size_t>(a), false); }
void* operator new[](size_t n, std::align_val_t a) { return allocate(n, static_cast<size_t>(a), false); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<size_t>(a), true);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(n, static_cast<size_t>(a), true);
}
void operator delete(void* p) noexcept { release(p, 0); }
void operator delete[](void* p) noexcept { release(p, 0); }
void operator delete(void* p, size_t) noexcept { release(p, 0); }
void operator delete[](void* p, size_t) noexcept { release(p, 0); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p, 0); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p, 0); }
void operator delete(void* p, std::align_val_t a) noexcept { release(p, static_cast<size_t>(a)); }
void operator delete[](void* p, std::align_val_t a) noexcept { release(p, static_cast<size_t>(a)); }
void operator delete(void* p, size_t, std::align_val_t a) noexcept { release(p, static_cast<size_t>(a)); }
void operator delete[](void* p, size_t, std::align_val_t a) noexcept { release(p, static_cast<size_t>(a)); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
  release(p, static_cast<size_t>(a));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
  release(p, static_cast<size_t>(a));
}

#endif  // REDOUBT_NO_COUNTING_HEAP
