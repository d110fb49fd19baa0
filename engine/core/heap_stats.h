#pragma once
// Our own heap: the bytes the program's operator new and the physics library's allocator hold,
// counted by the counting allocator (engine/core/counting_heap.cpp) that the executable and the
// benchmarks link in. Other binaries (the tests) keep the standard allocator and read zeros.
#include <cstddef>
#include <cstdint>

namespace engine {

struct HeapStats {
  bool counted = false;      // false: no counting allocator in this binary
  uint64_t allocations = 0;  // blocks handed out since start
  int64_t bytes = 0;         // bytes held now
  int64_t peakBytes = 0;     // the most held at once
  int64_t blocks = 0;        // blocks held now
};

HeapStats heapStats();

// Called by the counting allocator only.
void noteHeapCounted();
void noteAllocation(size_t bytes);
void noteRelease(size_t bytes);

// With REDOUBT_ALLOC_TRACE=N in the environment, the first N allocations made while tracing is
// on print a backtrace to stderr (offsets in the binary: addr2line -f -C -e BINARY OFFSET).
// Benchmarks turn it on around their steady frames to find what allocates there.
void setAllocationTrace(bool on);
bool allocationTraceOn();

}  // namespace engine
