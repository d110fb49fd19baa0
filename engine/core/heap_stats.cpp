/*
 * Keeps process-wide heap counters that the note functions update and heapStats copies out. The
 * counters are separate atomics, so a copy taken during an allocation on another thread can show
 * its block but not yet its bytes.
 */
#include "engine/core/heap_stats.h"

#include <atomic>

namespace engine {

namespace {
// Relaxed: the figures are read for reports, never to order other memory.
std::atomic<bool> gCounted{false};
std::atomic<uint64_t> gAllocations{0};
std::atomic<int64_t> gBytes{0};
std::atomic<int64_t> gPeak{0};
std::atomic<int64_t> gBlocks{0};
std::atomic<bool> gTrace{false};
}  // namespace

HeapStats heapStats() {
  constexpr auto r = std::memory_order_relaxed;
  return {gCounted.load(r), gAllocations.load(r), gBytes.load(r), gPeak.load(r), gBlocks.load(r)};
}

void noteHeapCounted() { gCounted.store(true, std::memory_order_relaxed); }

void noteAllocation(size_t size) {
  constexpr auto r = std::memory_order_relaxed;
  gAllocations.fetch_add(1, r);
  gBlocks.fetch_add(1, r);
  // fetch_add returns the total before the addition: with 100 bytes held, a 28-byte block gives
  // 128.
  const int64_t now = gBytes.fetch_add(static_cast<int64_t>(size), r) + static_cast<int64_t>(size);
  int64_t peak = gPeak.load(r);
  // A failed exchange reloads peak, so the loop stops once a total at least this high is recorded.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, r)) {
  }
}

void noteRelease(size_t size) {
  gBlocks.fetch_sub(1, std::memory_order_relaxed);
  gBytes.fetch_sub(static_cast<int64_t>(size), std::memory_order_relaxed);
}

void setAllocationTrace(bool on) { gTrace.store(on, std::memory_order_relaxed); }
bool allocationTraceOn() { return gTrace.load(std::memory_order_relaxed); }

}  // namespace engine
