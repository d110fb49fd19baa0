#pragma once
// Counts heap allocations made by this process (the benchmark binary replaces the global
// operator new), so a benchmark can report allocations per frame and bytes still held.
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
