#pragma once
// Heap allocations made by this process (the benchmark binary links the counting allocator:
// operator new and the physics library's blocks), so a benchmark can report allocations per frame
// and bytes still held. With REDOUBT_ALLOC_TRACE=N a benchmark that turns tracing on around its
// steady frames (engine::setAllocationTrace) prints a backtrace of the first N made there.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

struct AllocStats {
  uint64_t allocations = 0;
  int64_t bytesHeld = 0;
};

AllocStats allocStats();

// Reports the allocations made by a steady frame loop (counted right after it, before any
// counter is added) and fails the benchmark when there was any.
inline void requireNoAllocations(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
  if (allocations != 0) {
    state.SkipWithError(("steady frames allocated " + std::to_string(allocations) + " times").c_str());
  }
}

}  // namespace bench
