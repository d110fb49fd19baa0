/*
 * Copies the engine's heap totals into the benchmarks' own struct.
 */
#include "alloc_counter.h"

#include "engine/core/heap_stats.h"

namespace bench {
AllocStats allocStats() {
  const engine::HeapStats s = engine::heapStats();
  return {s.allocations, s.bytes};
}
}  // namespace bench
