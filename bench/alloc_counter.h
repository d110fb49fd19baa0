#pragma once
// Counts heap allocations made by this process (the benchmark binary replaces the global
// operator new), so a benchmark can report allocations per frame and bytes still held.
#include <cstddef>
#include <cstdint>

namespace bench {

struct AllocStats {
  uint64_t allocations = 0;
  int64_t bytesHeld = 0;
};

AllocStats allocStats();

}  // namespace bench
