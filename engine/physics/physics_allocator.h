#pragma once
// Bullet's allocations, routed through a small-block recycler: Bullet makes and frees small
// blocks whenever two bodies come near and part (a compound pair's child algorithms and pair
// cache, its manifolds' arrays), so late in a battle it would call malloc every few frames.
// Blocks up to kLargestRecycled bytes come from chunks carved into a 16-byte size class and
// go back on the class's free list when Bullet frees them; an empty list takes a new chunk of
// as many blocks as the class has made so far (at least 32, or 16 KiB of blocks), so a battle
// whose busiest moment keeps growing takes a chunk ever more rarely. Chunks are kept for the
// process's lifetime.
// Larger blocks go straight to the backing allocator.
// The process installs it once, before Bullet makes anything (the counting allocator does, in
// the executable and the benchmarks), and it stays for the process's lifetime.
#include <cstddef>
#include <cstdint>

namespace engine {

struct PhysicsBlockBacking {
  void* (*allocate)(size_t bytes) = nullptr;  // null on failure
  void (*release)(void* block) = nullptr;
};

inline constexpr size_t kLargestRecycled = 1024;

// Routes Bullet's allocator through the recycler over `backing`. Once per process, before the
// first Bullet object: blocks made by one allocator must not be freed by the other.
void installPhysicsAllocator(PhysicsBlockBacking backing);

// The recycler itself (Bullet calls these once installed; tests call them directly).
void* physicsBlockAllocate(size_t bytes);
void physicsBlockRelease(void* block);

struct PhysicsBlockStats {
  uint64_t chunks = 0;    // chunks of small blocks taken from the backing allocator
  uint64_t large = 0;     // large blocks taken from it
  int64_t idleBytes = 0;  // bytes of small blocks waiting on the free lists
};
PhysicsBlockStats physicsBlockStats();

}  // namespace engine
